/*
 * Writes a one-sheet Excel 97-2003 workbook. addRow turns each row into BIFF8 NUMBER or LABELSST
 * records in cells_ and tracks the sheet's width and the date columns' widths. finish builds the
 * globals substream (fonts, formats, XFs, sheet entry, string table), patches the sheet's stream
 * offset into it, and appends the worksheet substream. It then wraps the result as the "Workbook"
 * stream of a compound file and writes it through work_. addRow is refused once finish has been
 * called, and finish may run only once.
 */
#include "exchange/XlsWriter.h"
#include "exchange/CfbFile.h"
#include "exchange/WorkbookCells.h"

#include <QFile>

namespace exchange {

using namespace biff8;

namespace {

// Cell styles (XF indexes): 0-14 are the style XFs every workbook starts
// with, 15 the plain cell, then the two date cells.
constexpr quint16 kPlainXf = 15;
// These indexes follow the order of the XF records appended in globals(): fifteen style XFs take
// 0-14, then the plain cell, the date cell and the date-time cell. Reordering those appends
// changes what these numbers point at.
constexpr quint16 kDateXf = 16;
constexpr quint16 kDateTimeXf = 17;
constexpr quint16 kDateFormat = 164; // the first number format a workbook may define
constexpr quint16 kDateTimeFormat = 165;
// Column widths in characters, converted to COLINFO units in worksheet().
constexpr double kDateWidth = 11;
constexpr double kDateTimeWidth = 19;

// BOF record data. kind is 0x0005 for the globals substream and 0x0010 for a worksheet; the
// remaining fields are fixed.
QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 6);
    return d;
}

QByteArray xf(quint16 format, bool style, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, 0);                         // font 0
    put16(d, format);
    put16(d, style ? 0xFFF5 : 0x0001);   // locked; a style has no parent, a cell has style 0
    put8(d, 0x20);                       // aligned at the bottom
    put8(d, 0);
    put8(d, 0);
    put8(d, usedAttributes);
    put32(d, 0);                         // no borders
    put32(d, 0);
    put16(d, 0x20C0);                    // the automatic pattern colours
    return d;
}

} // namespace

XlsWriter::XlsWriter(const QString &path, const QString &sheetName)
    : work_(path), sheetName_(workbookSheetName(sheetName))
{
}

void XlsWriter::widen(int column, double width)
{
    // Columns with no recorded width stay at 0 and get no COLINFO record. A column keeps the
    // widest value asked of it.
    if (size_t(column) >= widths_.size())
        widths_.resize(size_t(column) + 1, 0);
    widths_[size_t(column)] = std::max(widths_[size_t(column)], width);
}

void XlsWriter::addRow(const std::vector<QVariant> &cells)
{
    if (finished_)
        throw WorkbookError(QStringLiteral("工作簿已经写完"));
    if (rows_ >= kMaxXlsRows)
        throw WorkbookError(QStringLiteral("Excel 97-2003工作簿（.xls）最多%1行，数据超过了这个行数；请导出为.xlsx")
                                .arg(kMaxXlsRows));
    if (cells.size() > size_t(kMaxXlsColumns))
        throw WorkbookError(QStringLiteral("Excel 97-2003工作簿（.xls）最多%1列，不能写入%2列；请导出为.xlsx")
                                .arg(kMaxXlsColumns)
                                .arg(cells.size()));
    // The check on rows_ against kMaxXlsRows above is what this 16-bit row number relies on.
    const quint16 row = quint16(rows_);
    // A row refused half way leaves nothing behind.
    QByteArray records;
    // Records and width are built locally, and cells_, width_ and rows_ change only after every
    // cell is encoded. A throw part way through the row therefore leaves the sheet as it was.
    int width = width_;
    for (size_t c = 0; c < cells.size(); ++c) {
        const QVariant &cell = cells[c];
        const quint16 col = quint16(c);
        const CellKind kind = cellKind(cell);
        if (kind == CellKind::Empty)
            continue;
        width = std::max(width, int(c) + 1);
        double number = 0;
        quint16 style = kPlainXf;
        if (kind == CellKind::Number) {
            number = cell.toDouble();
        } else if (const std::optional<double> serial = kind == CellKind::Text ? std::nullopt : cellSerial(cell, kind)) {
            number = *serial;
            style = kind == CellKind::DateTime ? kDateTimeXf : kDateXf;
            widen(int(c), kind == CellKind::DateTime ? kDateTimeWidth : kDateWidth);
        } else {
            const QString text = cellText(cell);
            if (text.size() > kMaxCellText)
                throwTextTooLong(rows_ + 1, int(c) + 1);
            // LABELSST record: 10 bytes of row, column, XF and a 32-bit index into the shared
            // string table.
            put16(records, LabelSst);
            put16(records, 10);
            put16(records, row);
            put16(records, col);
            put16(records, kPlainXf);
            put32(records, strings_.indexOf(text));
            continue;
        }
        // NUMBER record: 14 bytes of row, column, XF and an 8-byte double. Dates are written as
        // serial numbers whose XF carries the date format.
        put16(records, biff8::Number);
        put16(records, 14);
        put16(records, row);
        put16(records, col);
        put16(records, style);
        putDouble(records, number);
    }
    cells_.append(records);
    width_ = width;
    ++rows_;
}

QByteArray XlsWriter::globals(qsizetype *sheetOffsetAt) const
{
    QByteArray s;
    appendRecord(s, Bof, bof(0x0005));
    QByteArray d;
    put16(d, 1200); // strings are UTF-16
    appendRecord(s, CodePage, d);

    d.clear();
    for (quint16 v : {0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258})
        put16(d, v);
    appendRecord(s, Window1, d);
    appendRecord(s, Date1904, QByteArray(2, '\0'));

    // Four fonts, all the same; readers skip font index 4.
    d.clear();
    put16(d, 220); // 11 point, in twentieths
    put16(d, 0);
    put16(d, 0x7FFF);
    put16(d, 400);
    put16(d, 0);
    put8(d, 0);
    put8(d, 0);
    put8(d, 134); // GB2312 character set
    put8(d, 0);
    d.append(unicodeString(QStringLiteral("宋体"), true));
    for (int i = 0; i < 4; ++i)
        appendRecord(s, Font, d);

    for (const auto &[id, code] : {std::pair{kDateFormat, "yyyy\\-mm\\-dd"}, {kDateTimeFormat, "yyyy\\-mm\\-dd hh:mm:ss"}}) {
        d.clear();
        put16(d, id);
        d.append(unicodeString(QString::fromLatin1(code), false));
        appendRecord(s, Format, d);
    }

    appendRecord(s, Xf, xf(0, true, 0));
    for (int i = 1; i < 15; ++i)
        appendRecord(s, Xf, xf(0, true, 0xF4));
    appendRecord(s, Xf, xf(0, false, 0));
    appendRecord(s, Xf, xf(kDateFormat, false, 0x04));    // its number format differs from the style's
    appendRecord(s, Xf, xf(kDateTimeFormat, false, 0x04));
    appendRecord(s, Style, QByteArray("\x00\x80\x00\xFF", 4)); // Normal is XF 0

    d.clear();
    *sheetOffsetAt = s.size() + 4; // filled in once the globals' size is known
    put32(d, 0);
    put8(d, 0); // visible
    put8(d, 0); // a worksheet
    d.append(unicodeString(sheetName_, true));
    appendRecord(s, BoundSheet, d);

    strings_.write(s);
    appendRecord(s, Eof, {});
    return s;
}

QByteArray XlsWriter::worksheet() const
{
    QByteArray s;
    appendRecord(s, Bof, bof(0x0010));
    for (size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] <= 0)
            continue;
        QByteArray d;
        put16(d, quint16(c));
        put16(d, quint16(c));
        // For example, a date column of width 11 gives (11 + 0.72) * 256 = 3000.32, stored as
        // 3000.
        put16(d, quint16((widths_[c] + 0.72) * 256)); // in 1/256 of a character, with the cell's padding
        put16(d, kPlainXf);
        put16(d, 0);
        put16(d, 0);
        appendRecord(s, ColInfo, d);
    }
    QByteArray d;
    put32(d, 0);
    // With three rows and five used columns, rows span 0 to 3 and columns 0 to 5. A sheet with no
    // non-empty cell gives 0 rows.
    put32(d, width_ ? quint32(rows_) : 0); // one past the last row and column
    put16(d, 0);
    put16(d, quint16(width_));
    put16(d, 0);
    appendRecord(s, Dimensions, d);
    s.append(cells_);
    d.clear();
    for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
        put16(d, v);
    appendRecord(s, Window2, d);
    appendRecord(s, Eof, {});
    return s;
}

void XlsWriter::finish()
{
    if (finished_)
        throw WorkbookError(QStringLiteral("工作簿已经写完"));
    // finished_ is set before building, so a second call throws even if this one failed.
    finished_ = true;
    qsizetype sheetOffsetAt = 0;
    QByteArray stream = globals(&sheetOffsetAt);
    // The worksheet follows the globals directly, so its BOF lies at the globals' size. That value
    // goes into the BOUNDSHEET field that globals() left at zero.
    qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsetAt);
    stream.append(worksheet());
    const QByteArray file = cfbSingleStreamFile(QStringLiteral("Workbook"), std::move(stream));

    QFile out(work_.path());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size() || !out.flush())
        work_.fail(out.errorString());
    // close() can still fail while writing out buffered data, so the file's error state is checked
    // again after it.
    out.close();
    if (out.error() != QFileDevice::NoError)
        work_.fail(out.errorString());
    work_.putInPlace();
}

} // namespace exchange
