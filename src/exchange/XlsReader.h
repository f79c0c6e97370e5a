#pragma once
#include "exchange/Workbook.h"
#include "exchange/WorkbookCells.h"

#include <memory>

namespace exchange {

// An Excel 97-2003 workbook read through FreeXL, which parses the whole file
// when it opens; the handle is kept until the reader goes.
class XlsReader final : public WorkbookReader {
public:
    // Throws WorkbookError for an encrypted, damaged or foreign file.
    explicit XlsReader(const QString &path);
    XlsReader(const XlsReader &) = delete;
    XlsReader &operator=(const XlsReader &) = delete;

    QStringList sheetNames() const override { return names_; }
    Sheet sheet(int index) override;

private:
    struct Close {
        void operator()(const void *handle) const;
    };
    // FreeXL wants its handle closed even after a failed open.
    std::unique_ptr<const void, Close> handle_;
    QString path_;
    QStringList names_;
    DateSystem dates_ = DateSystem::From1900;
};

} // namespace exchange
