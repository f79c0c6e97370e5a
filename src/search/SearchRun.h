#pragma once
#include "search/SearchStatement.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Prompter;
class OfficeData;

namespace search {

// What the searches take from and give to the main window.
struct SearchLink {
    // The bill type whose records are searched; nothing when no bill type is
    // selected in the template tree.
    std::function<std::optional<Template>()> selectedTemplate;
    // The total's text for the status bar's second panel.
    std::function<void(const QString &)> showTotal;
    // Turns the main window to its page "数据处理".
    std::function<void()> showDataPage;
    // Whether the lists leave voided bills out (they are listed when empty).
    std::function<bool()> hideVoided;
};

// "金额汇总：1234.50￥": the total with two decimals and the currency sign after it.
QString totalText(double total);

// The columns of 打印数据, the only names a search lets into a statement.
QStringList printColumns(OfficeData &data);

// Reopens the print records (and after them their attached rows) on a
// statement, the first bill filled once its attached rows are open. Raises
// store::DatabaseError when the statement fails; the records are then open
// again on the list they held, on the same record, or, when the database
// cannot give them, closed on that list.
void openPrintRecords(OfficeData &data, const Statement &statement);

// Runs a total statement on totals and shows its total, 0 when it fails or
// finds no record. A failure says "查询设置错误！" while the database answers,
// else the database's own message.
void showTotal(OfficeData &data, Prompter &prompter, const SearchLink &link, const Statement &statement);

// The combined query of the condition rows; the number of records found, or
// nothing when the query was refused or its records could not be opened
// (the refusal has been shown).
std::optional<int> runCombinedQuery(OfficeData &data, Prompter &prompter, const SearchLink &link,
                                    const std::vector<ConditionRow> &rows);

// The single-condition search: records whose field contains the value.
void runSingleCondition(OfficeData &data, Prompter &prompter, const SearchLink &link, const QString &field,
                        const QString &value);

// The date-range search (runDateRange), run at each spin-arrow click.
// A failure shows the database's message once.
void runDateRange(OfficeData &data, Prompter &prompter, const SearchLink &link, const RangeDay &from,
                          const RangeDay &to);

// The notice shown when no bill type is selected.
inline const QString NoBillSelected = QStringLiteral("未选择票据！");
inline const QString SettingsError = QStringLiteral("查询设置错误！");
inline const QString AmountConditionError = QStringLiteral("金额查询条件错误！");

} // namespace search
