#pragma once
#include "exchange/Biff8Records.h"
#include "exchange/Workbook.h"
#include "exchange/WorkbookWorkFile.h"

#include <vector>

namespace exchange {

// An Excel 97-2003 workbook (BIFF8 in a compound file) of one worksheet. The
// cells are kept as their records until finish() puts the file together,
// since the workbook's globals (the shared strings, the sheet's offset) come
// before them.
class XlsWriter final : public WorkbookWriter {
public:
    XlsWriter(const QString &path, const QString &sheetName);

    void addRow(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    // The workbook globals; sheetOffsetAt gets where the sheet's offset goes.
    QByteArray globals(qsizetype *sheetOffsetAt) const;
    QByteArray worksheet() const;
    void widen(int column, double width);

    WorkbookWorkFile work_;
    QString sheetName_;
    biff8::SharedStrings strings_;
    QByteArray cells_;
    int rows_ = 0;
    int width_ = 0;
    std::vector<double> widths_; // of the date columns, widened so a date shows
    bool finished_ = false;
};

} // namespace exchange
