#pragma once
#include "exchange/Workbook.h"
#include "exchange/WorkbookCells.h"

#include <memory>

namespace exchange {

class XlsxPackage;

// An Office Open XML workbook: a zip package of XML parts. The shared strings
// and the date styles are read when it opens, a worksheet when asked for.
class XlsxReader final : public WorkbookReader {
public:
    // Throws WorkbookError for an encrypted, damaged or foreign package.
    explicit XlsxReader(const QString &path);
    ~XlsxReader() override;

    QStringList sheetNames() const override { return names_; }
    Sheet sheet(int index) override;

    class PartXml;

private:
    // How a style shows a number: as it is, as a date, as a date with a time.
    enum class Shown : char { Number, Date, DateTime };

    void readWorkbook();
    void readSharedStrings(const QString &part);
    void readStyles(const QString &part);

    QString path_;
    std::unique_ptr<XlsxPackage> package_;
    QStringList names_;
    QStringList sheetParts_;
    // The shared strings, one after another; each one's end in sharedEnds_.
    QString sharedText_;
    std::vector<quint32> sharedEnds_;
    std::vector<Shown> styles_;
    DateSystem dates_ = DateSystem::From1900;
};

} // namespace exchange
