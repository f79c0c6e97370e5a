#include "search/SearchRun.h"

#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <utility>

namespace search {

QString totalText(double total)
{
    return QStringLiteral("金额汇总：") + numfmt::formatFloat(u"#0.00", total) + QStringLiteral("￥");
}

QStringList printColumns(TDataModule1 &data)
{
    return data.ADOConnection1.columnNames(PrintTable);
}

void openPrintRecords(TDataModule1 &data, const Statement &statement)
{
    store::Dataset &records = data.ZpDataSet;
    data.fubiaodata.close();
    records.close();
    records.setCommandLines(statement.lines, statement.values);
    // As when a template is opened: the first bill is filled after its
    // attached rows are open, not before.
    auto scrolled = std::exchange(records.events.afterScroll, {});
    try {
        records.open();
        data.fubiaodata.open();
    } catch (...) {
        records.events.afterScroll = std::move(scrolled);
        throw;
    }
    records.events.afterScroll = std::move(scrolled);
    if (!records.isEmpty() && records.events.afterScroll)
        records.events.afterScroll(records);
}

void showTotal(TDataModule1 &data, Prompter &prompter, const SearchLink &link, const Statement &statement)
{
    double total = 0;
    try {
        data.tongjidata.close();
        data.tongjidata.setCommandLines(statement.lines, statement.values);
        data.tongjidata.open();
    } catch (const store::DatabaseError &) {
        prompter.message(SettingsError);
    }
    try {
        if (data.tongjidata.isOpen() && !data.tongjidata.isEmpty())
            total = data.tongjidata.asFloat(QStringLiteral("Total"));
    } catch (const store::DatabaseError &) {
        total = 0;
    }
    if (link.showTotal)
        link.showTotal(totalText(total));
}

namespace {

std::optional<Template> selected(TDataModule1 &data, const SearchLink &link)
{
    std::optional<Template> t = link.selectedTemplate ? link.selectedTemplate() : std::nullopt;
    if (!t)
        data.ShowMessage_jd(NoBillSelected);
    return t;
}

} // namespace

std::optional<int> runCombinedQuery(TDataModule1 &data, Prompter &prompter, const SearchLink &link,
                                    const std::vector<ConditionRow> &rows)
{
    const auto t = selected(data, link);
    if (!t)
        return std::nullopt;
    const QStringList columns = printColumns(data);
    const Statement list = combinedQuery(CombinedHead, *t, rows, columns);
    if (list.refusal == Refusal::AmountOperator) {
        data.ShowMessage_jd(AmountConditionError);
        return std::nullopt;
    }
    if (list.refusal == Refusal::Settings) {
        prompter.message(SettingsError);
        return std::nullopt;
    }
    std::optional<int> count;
    try {
        openPrintRecords(data, list);
        count = data.ZpDataSet.recordCount();
    } catch (const store::DatabaseError &) {
        prompter.message(SettingsError);
    }
    showTotal(data, prompter, link, combinedQuery(TotalHead, *t, rows, columns));
    return count;
}

void runSingleCondition(TDataModule1 &data, Prompter &prompter, const SearchLink &link, const QString &field,
                        const QString &value)
{
    const auto t = selected(data, link);
    if (!t)
        return;
    const QStringList columns = printColumns(data);
    const Statement list = singleCondition(ListHead, *t, field, value, columns);
    if (!list.ok()) {
        prompter.message(SettingsError);
        return;
    }
    try {
        openPrintRecords(data, list);
    } catch (const store::DatabaseError &e) {
        prompter.error(e.text());
        return;
    }
    showTotal(data, prompter, link, singleCondition(TotalHead, *t, field, value, columns));
}

void Search_data_Formdate(TDataModule1 &data, Prompter &prompter, const SearchLink &link, const RangeDay &from,
                          const RangeDay &to)
{
    const auto t = selected(data, link);
    if (!t)
        return;
    try {
        openPrintRecords(data, dateRange(ListHead, *t, from, to));
    } catch (const store::DatabaseError &) {
        prompter.message(SettingsError);
    }
    showTotal(data, prompter, link, dateRange(TotalHead, *t, from, to));
}

} // namespace search
