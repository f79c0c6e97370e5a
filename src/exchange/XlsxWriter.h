#pragma once
#include "exchange/Workbook.h"
#include "exchange/WorkbookWorkFile.h"

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace exchange {

// An .xlsx written through libxlsxwriter in its constant-memory mode: each row
// goes to disk as the next one starts.
class XlsxWriter final : public WorkbookWriter {
public:
    XlsxWriter(const QString &path, const QString &sheetName);
    ~XlsxWriter() override;
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    void addRow(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    void check(int error, qint64 row, size_t column) const;
    void widen(size_t column, double width);

    WorkbookWorkFile work_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_format *dateTime_ = nullptr;
    qint64 row_ = 0;
    std::vector<double> widths_; // of the date columns, widened so a date shows
};

} // namespace exchange
