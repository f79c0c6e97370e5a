#pragma once
#include <QString>

namespace exchange {

// The file a workbook is written to before it takes its name: made in the
// target's folder (so the rename stays on one disk and replaces in one step),
// removed again unless put in place.
class WorkbookWorkFile {
public:
    // Throws WorkbookFileUnwritable when the folder takes no new file.
    explicit WorkbookWorkFile(const QString &target);
    ~WorkbookWorkFile();
    WorkbookWorkFile(const WorkbookWorkFile &) = delete;
    WorkbookWorkFile &operator=(const WorkbookWorkFile &) = delete;

    const QString &path() const { return work_; }
    // Renames the work file over the target; throws WorkbookFileUnwritable.
    void putInPlace();
    // Removes the work file and refuses the workbook: it could not be written.
    [[noreturn]] void fail(const QString &why);

private:
    QString target_;
    QString work_;
    bool placed_ = false;
};

} // namespace exchange
