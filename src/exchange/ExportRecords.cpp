/*
 * Turns the rows of a dataset into workbook cells. A kind is chosen once per column from the
 * field's kind and from whether its name is 年月日. That kind decides whether each stored value is
 * written as a number, a date or text. writeRecords writes a header row of field names and then
 * every row, calling progress after each one and stopping as soon as progress returns false.
 */
#include "exchange/ExportRecords.h"

#include "store/Dataset.h"
#include "store/SerialNumber.h"

namespace exchange {

namespace {

enum class CellKind { Number, BillDate, Date, Text };

std::vector<CellKind> cellKinds(const store::Dataset &ds)
{
    std::vector<CellKind> out;
    for (const QString &name : ds.fieldNames()) {
        switch (ds.fieldKind(name)) {
        case store::FieldKind::Integer:
        case store::FieldKind::AutoNumber:
        case store::FieldKind::Float:
        case store::FieldKind::Currency:
        case store::FieldKind::Bcd:
            out.push_back(CellKind::Number);
            break;
        case store::FieldKind::Date:
            out.push_back(CellKind::Date);
            break;
        default:
            // A text field named 年月日 is treated as a bill date, so its text is tried as a date
            // before being written.
            out.push_back(name == QStringLiteral("年月日") ? CellKind::BillDate : CellKind::Text);
        }
    }
    return out;
}

QVariant cellOf(const store::Cell &c, CellKind kind, const store::Dataset &ds, int row, int field)
{
    switch (c.type) {
    case store::ValueType::Null:
        return {};
    case store::ValueType::Integer:
        // An integer in a text column is written as its digits, as text, so the sheet keeps it as
        // text.
        return kind == CellKind::Text ? QVariant(QString::number(c.integer)) : QVariant(c.integer);
    case store::ValueType::Real:
        // A real in a text column is written as the dataset's own text for that cell.
        return kind == CellKind::Text ? QVariant(ds.textAt(row, field)) : QVariant(c.real);
    case store::ValueType::Text:
        break;
    }
    const QString text = c.text.toString();
    switch (kind) {
    case CellKind::Number: {
        // A number column may hold text written by another program.
        bool ok = false;
        // Surrounding spaces are ignored: " 12.5 " is written as the number 12.5, while "12a"
        // stays text.
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text);
    }
    case CellKind::BillDate:
        // Text that does not parse as a bill date is written unchanged.
        if (const auto date = serial::parseBillDate(text))
            return *date;
        return text;
    case CellKind::Date: {
        // Text stored in a date field is written as the dataset's value for that cell, and as the
        // raw text when that value is null.
        const QVariant v = ds.valueAt(row, field);
        return v.isNull() ? QVariant(text) : v;
    }
    case CellKind::Text:
        break;
    }
    return text;
}

std::vector<QVariant> cellsOf(const store::Dataset &ds, int row, const std::vector<CellKind> &kinds)
{
    std::vector<QVariant> out;
    out.reserve(kinds.size());
    for (int f = 0; f < int(kinds.size()); ++f)
        out.push_back(cellOf(ds.cellAt(row, f), kinds[size_t(f)], ds, row, f));
    return out;
}

} // namespace

std::vector<QVariant> headerCells(const store::Dataset &ds)
{
    std::vector<QVariant> out;
    for (const QString &name : ds.fieldNames())
        out.emplace_back(name);
    return out;
}

std::vector<QVariant> recordCells(const store::Dataset &ds, int row)
{
    return cellsOf(ds, row, cellKinds(ds));
}

bool writeRecords(const store::Dataset &ds, WorkbookWriter &writer, const std::function<bool(int)> &progress)
{
    const std::vector<CellKind> kinds = cellKinds(ds);
    writer.addRow(headerCells(ds));
    std::vector<QVariant> cells;
    for (int row = 0; row < ds.rowCount(); ++row) {
        cells = cellsOf(ds, row, kinds);
        writer.addRow(cells);
        // Called with the count of rows written so far. Returning false leaves the writer
        // unfinished, and the caller then skips finish().
        if (progress && !progress(row + 1))
            return false;
    }
    return true;
}

} // namespace exchange
