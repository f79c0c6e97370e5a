#pragma once
#include "common/AppDir.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The bill date as the texts of the date items (年, 月大写, 税限日, ...) and
// the capital tables that write a year, month or day in capitals.

namespace render {

// The year of line 0 of the year table.
inline constexpr int kFirstTableYear = 2002;
// The years the shipped year table (set/year.list) covers; a year spinner
// set from the clock needs a range at least this wide to show today.
inline constexpr int kShippedTableLastYear = 2099;

// The three capital tables, line n of each holding the capitals of the n-th
// value: year kFirstTableYear + n, month n + 1, day n + 1.
struct CapitalDateTables {
    QStringList year;  // the years in capitals
    QStringList month; // the months in capitals
    QStringList day;   // the days in capitals

    // The tables the program starts with before any file is read.
    static CapitalDateTables builtIn();
};

// The files of the tables, under the application folder, in the order
// year, month, day (the entries "年", "月", "日" of the table dialog).
const QStringList &capitalDateFiles();

// Reloads each table from its file. A table whose file cannot be read keeps
// what it had (at start, the built-in table) and the other tables still load;
// the result holds one error text per file that could not be read.
QStringList loadCapitalDateTables(const AppDir &appDir, CapitalDateTables &tables);

// What sets the date items.
enum class DateEvent {
    NewBill,       // 年 月 日 年大写 月大写 日大写
    AccountChoice, // those and the tax period: 税款年 税限年 税款月 税款至月 税限月 税款日 税款至日 税限日
    YearClick,     // UpDown1Click: 年 年大写
    MonthClick,    // UpDown2Click: 月 月大写
    DayClick,      // UpDown3Click: 日 日大写
};

struct DateItemTexts {
    // (index into the hints given, new text) for each item the event sets.
    std::vector<std::pair<int, QString>> texts;
    // One text per value that has no line in its capital table; that item
    // keeps its text, the others are set all the same.
    QStringList errors;
};

// The texts of the date items among the remitter editors whose hints are
// given (the first remitterCount of them), for the date year-month-day. The day is
// not checked against the month.
DateItemTexts dateItemTexts(const QStringList &hints, int year, int month, int day, DateEvent event,
                            const CapitalDateTables &tables);

} // namespace render
