/*
 * Converts between Qt dates and Excel day serials in both date systems. It also sorts and renders
 * cell values for the writers and makes names that are valid worksheet names. SheetGrid collects
 * the cells a reader finds. A reader calls set() for each cell, in any order, and then take()
 * once. take() sizes a grid from the cells that hold a value, turns its first row into column
 * names and moves the rest out as data rows.
 */
#include "exchange/WorkbookCells.h"

#include <cmath>

namespace exchange {

namespace {

constexpr double kLastSerial = 2958465.0; // 9999-12-31
constexpr qint64 kSecondsPerDay = 86400;

// Counting days from kBase1900 gives Excel's serial from kFirstTrue1900Day on and for kBase1900
// itself. Earlier 1900 days are one short of the serial, because of the leap day Excel adds to
// 1900.
const QDate kBase1900(1899, 12, 30);
const QDate kBase1904(1904, 1, 1);
const QDate kFirstTrue1900Day(1900, 3, 1);

} // namespace

std::optional<double> excelSerial(const QDate &date, DateSystem system)
{
    if (!date.isValid())
        return std::nullopt;
    if (system == DateSystem::From1904) {
        if (date < kBase1904)
            return std::nullopt;
        return double(kBase1904.daysTo(date));
    }
    // Worked example: kFirstTrue1900Day is 31 + 28 + 2 = 61 days after kBase1900, and 61 is its
    // serial.
    if (date >= kFirstTrue1900Day || date == kBase1900)
        return double(kBase1900.daysTo(date));
    // January and February 1900 come before the invented 29 February.
    if (date.year() == 1900)
        return double(kBase1900.daysTo(date) - 1);
    return std::nullopt;
}

std::optional<double> excelSerial(const QDateTime &moment, DateSystem system)
{
    if (!moment.isValid())
        return std::nullopt;
    const std::optional<double> day = excelSerial(moment.date(), system);
    if (!day)
        return std::nullopt;
    // The time is added as a fraction of a day; for example, 08:30 adds 30600000 / 86400000 ≈
    // 0.354.
    return *day + double(moment.time().msecsSinceStartOfDay()) / (kSecondsPerDay * 1000.0);
}

QVariant fromExcelSerial(double serial, bool withTime, DateSystem system)
{
    // The negated test also refuses NaN. The + 1 leaves room for a time of day on the last day.
    if (!(serial >= 0.0 && serial <= kLastSerial + 1.0))
        return {};
    // Rounding to the whole second happens before the day is split off. A serial a hair under a
    // whole day, such as 44.99999999 (3887999.999 s), rounds to 3888000 s and becomes day 45 at
    // 00:00:00 rather than 23:59:59 of day 44.
    const qint64 seconds = std::llround(serial * double(kSecondsPerDay));
    const qint64 days = seconds / kSecondsPerDay;
    QDate date;
    if (system == DateSystem::From1904)
        date = kBase1904.addDays(days);
    else if (days == 0 || days >= 61)
        date = kBase1900.addDays(days);
    else if (days == 60) // the 29 February 1900 Excel believes in
        date = QDate(1900, 2, 28);
    else
        date = kBase1900.addDays(days + 1);
    if (!date.isValid() || date.year() > 9999)
        return {};
    if (!withTime)
        return date;
    // The remainder is below 86400, so the milliseconds (at most 86399000) fit in an int.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(seconds % kSecondsPerDay) * 1000));
}

QString workbookSheetName(const QString &wanted)
{
    QString name = wanted;
    for (QChar &c : name) {
        // Characters Excel forbids in sheet names, and control characters, are replaced one for
        // one, so the length does not change here.
        if (QStringView(u":\\/?*[]").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // Excel refuses a name that starts or ends with an apostrophe.
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    // The name is cut to 31 UTF-16 units. When unit 30 starts a surrogate pair, the cut is made at
    // 30 so no half character is left.
    if (name.size() > 31)
        name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    // This is checked after the cut, because cutting can leave an apostrophe at the new end.
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    // A name that is empty or only spaces falls back to Sheet1.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet1");
    return name;
}

CellKind cellKind(const QVariant &cell)
{
    switch (cell.typeId()) {
    // An invalid QVariant is an empty cell.
    case QMetaType::UnknownType:
        return CellKind::Empty;
    case QMetaType::QString:
        // Empty text counts as Empty, so no empty text cell is written.
        return cell.toString().isEmpty() ? CellKind::Empty : CellKind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return CellKind::Number;
    case QMetaType::Double:
    case QMetaType::Float:
        // Neither format has a cell for infinity or "not a number".
        return std::isfinite(cell.toDouble()) ? CellKind::Number : CellKind::Empty;
    case QMetaType::QDate:
        return cell.toDate().isValid() ? CellKind::Date : CellKind::Empty;
    case QMetaType::QDateTime:
        return cell.toDateTime().isValid() ? CellKind::DateTime : CellKind::Empty;
    default:
        // Any other type, such as bool, is written as its text unless it is null or its text is
        // empty.
        return cell.isNull() || cell.toString().isEmpty() ? CellKind::Empty : CellKind::Text;
    }
}

QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::QDate:
        return cell.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return cell.toString();
    }
}

std::optional<double> cellSerial(const QVariant &cell, CellKind kind)
{
    // The 1900 date system is always used here, as the default argument of excelSerial.
    return kind == CellKind::DateTime ? excelSerial(cell.toDateTime()) : excelSerial(cell.toDate());
}

void throwTextTooLong(qint64 row, int column)
{
    throw WorkbookError(QStringLiteral("第%1行第%2列的文字超过%3个字符，Excel的单元格放不下")
                            .arg(row)
                            .arg(column)
                            .arg(kMaxCellText));
}

namespace {

[[noreturn]] void throwTooLarge()
{
    throw WorkbookError(QStringLiteral("工作表太大（超过%1个单元格），不能读入").arg(kMaxSheetCells));
}

} // namespace

void SheetGrid::set(qint64 row, qint64 column, QVariant value)
{
    // Coordinates outside this format's grid mean the file is damaged, and the message counts rows
    // and columns from 1.
    if (row < 0 || column < 0 || row >= maxRows_ || column >= maxColumns_)
        throw WorkbookError(QStringLiteral("工作表的单元格超出了Excel的范围（第%1行第%2列），文件已损坏")
                                .arg(row + 1)
                                .arg(column + 1));
    // Empty values are dropped. They neither use the cell budget nor make the sheet longer or
    // wider.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return;
    // The budget counts stored cells, so at most kMaxSheetCells values are held before take().
    if (qint64(cells_.size()) >= kMaxSheetCells)
        throwTooLarge();
    cells_.push_back({int(row), int(column), std::move(value)});
}

namespace {

QString headerText(const QVariant &cell)
{
    // A numeric header keeps up to 15 significant digits with no trailing zeros, so 12.0 becomes
    // "12".
    if (cell.typeId() == QMetaType::Double)
        return QString::number(cell.toDouble(), 'g', 15);
    return cellText(cell).trimmed();
}

} // namespace

Sheet SheetGrid::take(const QString &name)
{
    Sheet sheet;
    sheet.name = name;
    // Only cells with a value were kept: the last of them ends the sheet.
    qint64 rows = 0;
    qint64 width = 0;
    for (const Cell &cell : cells_) {
        rows = std::max(rows, qint64(cell.row) + 1);
        width = std::max(width, qint64(cell.column) + 1);
    }
    // Rows × width is checked against the same budget. For example, one cell at the last row and
    // column of an .xlsx passes set(), but makes 1048576 × 16384 cells here and is refused.
    if (rows * width > kMaxSheetCells)
        throwTooLarge();
    if (rows == 0) {
        cells_.clear();
        return sheet;
    }
    std::vector<std::vector<QVariant>> grid(static_cast<size_t>(rows), std::vector<QVariant>(static_cast<size_t>(width)));
    for (Cell &cell : cells_)
        grid[size_t(cell.row)][size_t(cell.column)] = std::move(cell.value);
    cells_.clear();
    for (qint64 c = 0; c < width; ++c) {
        // rows is at least 1 here, so front() is the header row. Every header row cell names one
        // column.
        const QString text = headerText(grid.front()[size_t(c)]);
        sheet.columns << (text.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : text);
    }
    // The header row is left out of the data. A sheet with only a header gives column names and no
    // rows.
    sheet.rows.assign(std::make_move_iterator(grid.begin() + 1), std::make_move_iterator(grid.end()));
    return sheet;
}

} // namespace exchange
