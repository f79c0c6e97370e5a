#include "SearchFixture.h"
#include "search/SearchStatement.h"
#include "store/StoreError.h"

namespace {

class SearchFieldsAndFailures : public SearchFixture {
protected:
    int recNo() const { return data->printRecords.recNo(); }
};
ZP_STORE_ENGINES(SearchFieldsAndFailures);

// A field added in 改变数据库结构 keeps the capitals it was given (the editor
// makes it quoted); every search finds its records by it, in any letter case
// the operator names it.
TEST_P(SearchFieldsAndFailures, AFieldAddedWithCapitalsIsSearchedByEverySearch)
{
    data->printRecords.close();
    data->attachedRows.close();
    data->database.execute(QStringLiteral("alter Table \"打印数据\" add \"Memo2\" varchar(60) null"));
    data->database.execute(QStringLiteral("update 打印数据 set \"Memo2\" = ? where 打印序号 in (?, ?)"),
                           {QStringLiteral("Urgent"), QStringLiteral("20240920_0001"), QStringLiteral("20250102_0001")});
    ASSERT_TRUE(search::printColumns(*data).contains(QStringLiteral("Memo2")));

    const CombinedCase cases[] = {
        {"包含", {{"Memo2", "包含", "urg", ""}}, {"2", "5"}, "20500.00"},
        {"等于", {{"Memo2", "等于", "Urgent", ""}}, {"2", "5"}, "20500.00"},
        {"named in other letters", {{"MEMO2", "不等于", "Urgent", ""}}, {}, "0.00"},
        {"with another field, or", {{"Memo2", "前缀", "U", ""}, {"数1", "等于", "0.25", "一个满足"}},
         {"2", "3", "5"}, "35500.50"},
    };
    for (const CombinedCase &c : cases)
        expectFound(c);
    search::runSingleCondition(*data, prompter, link, QStringLiteral("memo2"), QStringLiteral("GEN"));
    EXPECT_EQ(listed(), (QStringList{"5", "2"}));
    EXPECT_EQ(total, QStringLiteral("金额汇总：20500.00￥"));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

// A search the database refuses leaves the list it replaced on screen, on
// the record the clerk was on, rather than an empty, closed grid.
TEST_P(SearchFieldsAndFailures, ARefusedSearchLeavesTheListAsItWas)
{
    search::runSingleCondition(*data, prompter, link, QStringLiteral("收款人全称"), QStringLiteral("甲"));
    data->printRecords.moveTo(2);
    const QString before = data->printRecords.commandText();
    search::Statement refused = search::singleCondition(search::ListHead, {Bank, Bill}, QStringLiteral("用途"),
                                                        QStringLiteral("x"), data->database.columns("打印数据"));
    refused.lines << QStringLiteral("and 没有这个字段 = 1");
    EXPECT_THROW(search::openPrintRecords(*data, refused), store::DatabaseError);
    ASSERT_TRUE(data->printRecords.isOpen());
    EXPECT_EQ(listed(), (QStringList{"3", "1"}));
    EXPECT_EQ(recNo(), 2);
    EXPECT_EQ(data->printRecords.commandText(), before);
    EXPECT_TRUE(data->attachedRows.isOpen());
}

// The database gone between reading the columns and listing the records:
// the list cannot stay, but once the database is back, reopening the records
// (as saving a bill does) lists what was listed before, not the search that
// failed.
TEST_P(SearchFieldsAndFailures, AListTheDatabaseMissedReopensOnTheListBefore)
{
    ServerRestart restart{GetParam()};
    search::runSingleCondition(*data, prompter, link, QStringLiteral("收款人全称"), QStringLiteral("甲"));
    const search::Statement purpose = search::singleCondition(
        search::ListHead, {Bank, Bill}, QStringLiteral("用途"), QStringLiteral("运费"), data->database.columns("打印数据"));
    loseDatabase(data->database, GetParam());
    EXPECT_THROW(search::openPrintRecords(*data, purpose), store::DatabaseError);
    restoreDatabase(data->database, GetParam());
    if (!data->printRecords.isOpen())
        data->printRecords.open();
    EXPECT_EQ(listed(), (QStringList{"3", "1"}));
}

} // namespace
