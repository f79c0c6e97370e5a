#pragma once
#include "exchange/Workbook.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace exchange {

// Excel keeps a date as a day count (the "serial"), the time of day as its
// fraction. In the 1900 system day 1 is 1900-01-01 and day 60 is the
// 29 February 1900 that never was (Lotus' leap-year mistake, kept for
// compatibility); in the 1904 system day 0 is 1904-01-01.
enum class DateSystem { From1900, From1904 };

// The serial of a date or moment; nothing when the date lies before the
// first day the system can show.
std::optional<double> excelSerial(const QDate &date, DateSystem system = DateSystem::From1900);
std::optional<double> excelSerial(const QDateTime &moment, DateSystem system = DateSystem::From1900);
// The date or moment of a serial, to the nearest second; an invalid variant for
// a serial outside 0 ... 9999-12-31. withTime chooses QDateTime over QDate.
QVariant fromExcelSerial(double serial, bool withTime, DateSystem system = DateSystem::From1900);

// Excel's own limits, shared by the readers and the writers.
inline constexpr int kMaxXlsxRows = 1048576;
inline constexpr int kMaxXlsxColumns = 16384;
inline constexpr int kMaxXlsRows = 65536;
inline constexpr int kMaxXlsColumns = 256;
inline constexpr int kMaxCellText = 32767;
// A sheet read is held whole; beyond this many cells (rows × widest row) the
// file is refused rather than filling the memory.
inline constexpr qint64 kMaxSheetCells = 8 * 1024 * 1024;

// A worksheet name both formats accept: 1 to 31 characters, none of : \ / ? * [ ].
QString workbookSheetName(const QString &wanted);

// The kind of value a written cell holds, as the writers see it.
enum class CellKind { Empty, Text, Number, Date, DateTime };
CellKind cellKind(const QVariant &cell);
// The text of a cell written as text: dates as 2026-12-31 and 2026-12-31 08:30:00.
QString cellText(const QVariant &cell);
// The serial of a Date or DateTime cell, nothing when it has none.
std::optional<double> cellSerial(const QVariant &cell, CellKind kind);
// The refusal of a cell's text longer than a cell holds; row and column count from 1.
[[noreturn]] void throwTextTooLong(qint64 row, int column);

// Cells of one worksheet as they are read, in any order, turned into a Sheet:
// the first row names the columns, rows entirely empty at the end are dropped
// and every row is as wide as the widest.
class SheetGrid {
public:
    SheetGrid(int maxRows, int maxColumns) : maxRows_(maxRows), maxColumns_(maxColumns) {}
    // Row and column count from 0. An empty value or text is left out; a
    // later value for the same cell wins. Throws WorkbookError past the
    // format's limits or the cell budget.
    void set(qint64 row, qint64 column, QVariant value);
    Sheet take(const QString &name);

private:
    struct Cell {
        int row;
        int column;
        QVariant value;
    };
    int maxRows_;
    int maxColumns_;
    // Only the cells given are kept until take(), so a sheet's claimed size
    // is checked before any room is made for it.
    std::vector<Cell> cells_;
};

} // namespace exchange
