/*
 * Writes a one-sheet .xlsx with libxlsxwriter into the work file that WorkbookWorkFile provides,
 * and finish() has that file put in place once the library has closed the workbook. The
 * constructor sets up the book in constant-memory mode, adds the sheet and makes two date formats.
 * addRow then writes cells in row order and widens date columns as it goes. After finish(), book_
 * is null and any further call throws.
 */
#include "exchange/XlsxWriter.h"
#include "exchange/WorkbookCells.h"

#include <QFile>
#include <xlsxwriter.h>

namespace exchange {

namespace {

// The widths widen() gives a column once it holds a date or a date with time.
constexpr double kDateWidth = 11;
constexpr double kDateTimeWidth = 19;

} // namespace

XlsxWriter::XlsxWriter(const QString &path, const QString &sheetName) : work_(path)
{
    lxw_workbook_options options{};
    // In constant-memory mode the library writes each row out as soon as a later row begins, so
    // cells must arrive in row order and a finished row cannot be changed.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(work_.path());
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_)
        work_.fail(QStringLiteral("内存不足"));
    sheet_ = workbook_add_worksheet(book_, workbookSheetName(sheetName).toUtf8().constData());
    if (!sheet_) {
        lxw_workbook_free(book_);
        work_.fail(QStringLiteral("工作表名称不可用"));
    }
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "yyyy-mm-dd");
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "yyyy-mm-dd hh:mm:ss");
}

XlsxWriter::~XlsxWriter()
{
    if (book_)
        lxw_workbook_free(book_);
}

// Turns a library error into a WorkbookError with a 1-based row and column: an error at row_ 0,
// column 2 is reported as row 1, column 3.
void XlsxWriter::check(int error, qint64 row, size_t column) const
{
    if (error != LXW_NO_ERROR)
        throw WorkbookError(QStringLiteral("不能写入第%1行第%2列：%3")
                                .arg(row + 1)
                                .arg(column + 1)
                                .arg(QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void XlsxWriter::widen(size_t column, double width)
{
    // widths_ grows with zeros up to the column, and the library is called only when the column
    // must get wider, so later dates in the same column change nothing.
    if (column >= widths_.size())
        widths_.resize(column + 1, 0);
    if (widths_[column] < width) {
        widths_[column] = width;
        worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
}

void XlsxWriter::addRow(const std::vector<QVariant> &cells)
{
    if (!book_)
        throw WorkbookError(QStringLiteral("工作簿已经写完"));
    // The row and column limits are checked before any cell is written, so a refused row writes
    // nothing.
    if (row_ >= kMaxXlsxRows)
        throw WorkbookError(QStringLiteral("Excel工作表最多%1行，数据太多，不能全部写入").arg(kMaxXlsxRows));
    if (cells.size() > size_t(kMaxXlsxColumns))
        throw WorkbookError(QStringLiteral("Excel工作表最多%1列，不能写入%2列").arg(kMaxXlsxColumns).arg(cells.size()));
    // A row refused half way would leave its first cells in the sheet.
    for (size_t c = 0; c < cells.size(); ++c) {
        if (cellKind(cells[c]) == CellKind::Text && cellText(cells[c]).size() > kMaxCellText)
            throwTextTooLong(row_ + 1, int(c) + 1);
    }
    const lxw_row_t row = lxw_row_t(row_);
    for (size_t c = 0; c < cells.size(); ++c) {
        const QVariant &cell = cells[c];
        const lxw_col_t col = lxw_col_t(c);
        const CellKind kind = cellKind(cell);
        switch (kind) {
        case CellKind::Empty:
            break;
        case CellKind::Number:
            check(worksheet_write_number(sheet_, row, col, cell.toDouble(), nullptr), row_, c);
            break;
        case CellKind::Date:
        case CellKind::DateTime:
            // Excel stores a date as its serial number; the date_ or dateTime_ format makes it
            // display as a date.
            if (const std::optional<double> serial = cellSerial(cell, kind)) {
                const bool withTime = kind == CellKind::DateTime;
                check(worksheet_write_number(sheet_, row, col, *serial, withTime ? dateTime_ : date_), row_, c);
                widen(c, withTime ? kDateTimeWidth : kDateWidth);
                break;
            }
            [[fallthrough]]; // a date before 1900 stays readable as text
        case CellKind::Text: {
            const QString text = cellText(cell);
            check(worksheet_write_string(sheet_, row, col, text.toUtf8().constData(), nullptr), row_, c);
            break;
        }
        }
    }
    // row_ advances only once the whole row has been written.
    ++row_;
}

void XlsxWriter::finish()
{
    if (!book_)
        throw WorkbookError(QStringLiteral("工作簿已经写完"));
    lxw_workbook *book = book_;
    book_ = nullptr; // closing frees it, whatever the outcome
    // workbook_close writes the whole file to the work path; a close error goes to work_.fail with
    // the library's message before putInPlace is reached.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        work_.fail(QString::fromUtf8(lxw_strerror(closed)));
    work_.putInPlace();
}

} // namespace exchange
