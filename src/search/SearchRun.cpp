#include "search/SearchRun.h"

#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "store/Sql.h"

#include <utility>

namespace search {

QString totalText(double total)
{
    return QStringLiteral("金额汇总：") + numfmt::formatFloat(u"#0.00", total) + QStringLiteral("￥");
}

QStringList printColumns(OfficeData &data)
{
    return data.database.columnNames(PrintTable);
}

namespace {

// The records on a statement with their attached rows, on row position
// when there is one, the bill not filled.
void openQuietly(OfficeData &data, const QString &command, const QVariantList &values, int position = 0)
{
    store::Dataset &records = data.printRecords;
    data.attachedRows.close();
    records.close();
    records.setCommandText(command, values);
    auto scrolled = std::exchange(records.events.afterScroll, {});
    try {
        records.open();
        if (position > 1 && position <= records.recordCount())
            records.moveTo(position);
        data.attachedRows.open();
    } catch (...) {
        records.events.afterScroll = std::move(scrolled);
        throw;
    }
    records.events.afterScroll = std::move(scrolled);
}

} // namespace

void openPrintRecords(OfficeData &data, const Statement &statement)
{
    store::Dataset &records = data.printRecords;
    const QString listed = records.commandText();
    const QVariantList listedValues = records.commandValues();
    const bool wasOpen = records.isOpen();
    const int position = records.recNo();
    try {
        openQuietly(data, sql::join(statement.lines), statement.values);
    } catch (const store::DatabaseError &) {
        // The list the search was to replace comes back, on the clerk's
        // record; the bill on screen is not filled again. Should the
        // database be gone, the records stay closed on that list, and open
        // on it again once it is back.
        if (!listed.isEmpty()) {
            try {
                if (wasOpen)
                    openQuietly(data, listed, listedValues, position);
                else
                    records.setCommandText(listed, listedValues);
            } catch (const store::DatabaseError &) {
            }
        }
        throw;
    }
    // As when a template is opened: the first bill is filled after its
    // attached rows are open, not before.
    if (!records.isEmpty() && records.events.afterScroll)
        records.events.afterScroll(records);
}

namespace {

// The total of a total statement; 0 when it finds no record.
bool hasVoidColumn(OfficeData &data)
{
    static const QString voidField = QStringLiteral("作废");
    return data.printRecords.isOpen() ? data.printRecords.hasField(voidField)
                                      : data.database.hasColumn(PrintTable, voidField);
}

// The list of a search, without the voided bills when the clerk hides them.
Statement listed(OfficeData &data, const SearchLink &link, Statement list)
{
    if (link.hideVoided && link.hideVoided() && hasVoidColumn(data))
        return withoutVoided(std::move(list));
    return list;
}

double readTotal(OfficeData &data, Statement statement)
{
    if (hasVoidColumn(data))
        statement = withoutVoided(std::move(statement));
    data.totals.close();
    data.totals.setCommandLines(statement.lines, statement.values);
    data.totals.open();
    return data.totals.isEmpty() ? 0 : data.totals.asFloat(QStringLiteral("Total"));
}

void showTotalText(const SearchLink &link, double total)
{
    if (link.showTotal)
        link.showTotal(totalText(total));
}

// Why a search statement built from the operator's conditions failed: the
// conditions, when the database still answers; else the database's own words.
void showSearchFailure(OfficeData &data, Prompter &prompter, const store::DatabaseError &e)
{
    try {
        data.database.scalar(QStringLiteral("select 1"));
    } catch (const store::DatabaseError &) {
        prompter.error(e.text());
        return;
    }
    prompter.message(SettingsError);
}

} // namespace

void showTotal(OfficeData &data, Prompter &prompter, const SearchLink &link, const Statement &statement)
{
    double total = 0;
    try {
        total = readTotal(data, statement);
    } catch (const store::DatabaseError &e) {
        showSearchFailure(data, prompter, e);
    }
    showTotalText(link, total);
}

namespace {

std::optional<Template> selected(OfficeData &data, const SearchLink &link)
{
    std::optional<Template> t = link.selectedTemplate ? link.selectedTemplate() : std::nullopt;
    if (!t)
        data.notice(NoBillSelected);
    return t;
}

} // namespace

std::optional<int> runCombinedQuery(OfficeData &data, Prompter &prompter, const SearchLink &link,
                                    const std::vector<ConditionRow> &rows)
{
    const auto t = selected(data, link);
    if (!t)
        return std::nullopt;
    const auto columns = data.database.columns(PrintTable);
    const Statement list = combinedQuery(CombinedHead, *t, rows, columns);
    if (list.refusal == Refusal::AmountOperator) {
        data.notice(AmountConditionError);
        return std::nullopt;
    }
    if (list.refusal == Refusal::Settings) {
        prompter.message(SettingsError);
        return std::nullopt;
    }
    try {
        openPrintRecords(data, listed(data, link, list));
    } catch (const store::DatabaseError &e) {
        // Said once: the total would fail the same way.
        showSearchFailure(data, prompter, e);
        showTotalText(link, 0);
        return std::nullopt;
    }
    const int count = data.printRecords.recordCount();
    showTotal(data, prompter, link, combinedQuery(TotalHead, *t, rows, columns));
    return count;
}

void runSingleCondition(OfficeData &data, Prompter &prompter, const SearchLink &link, const QString &field,
                        const QString &value)
{
    const auto t = selected(data, link);
    if (!t)
        return;
    const auto columns = data.database.columns(PrintTable);
    const Statement list = singleCondition(ListHead, *t, field, value, columns);
    if (!list.ok()) {
        prompter.message(SettingsError);
        return;
    }
    try {
        openPrintRecords(data, listed(data, link, list));
    } catch (const store::DatabaseError &e) {
        prompter.error(e.text());
        return;
    }
    showTotal(data, prompter, link, singleCondition(TotalHead, *t, field, value, columns));
}

void runDateRange(OfficeData &data, Prompter &prompter, const SearchLink &link, const RangeDay &from,
                          const RangeDay &to)
{
    const auto t = selected(data, link);
    if (!t)
        return;
    // The range's statements are the program's own, never the operator's
    // settings: a failure is the database's, said in its words, once.
    double total = 0;
    try {
        openPrintRecords(data, listed(data, link, dateRange(ListHead, *t, from, to)));
        total = readTotal(data, dateRange(TotalHead, *t, from, to));
    } catch (const store::DatabaseError &e) {
        prompter.error(e.text());
    }
    showTotalText(link, total);
}

} // namespace search
