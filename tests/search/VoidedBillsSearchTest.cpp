// Voided bills in the searches: listed and counted, never in a total, and
// left out of the lists when the clerk hides them; on both engines.
#include "SearchFixture.h"
#include "search/SearchStatement.h"

#include <functional>

namespace {

// The fixture with records 3 (15000.50) and 6 voided, and link.hideVoided reading hidden at each
// search.
class VoidedBillsSearch : public SearchFixture {
protected:
    bool hidden = false;

    void SetUp() override
    {
        SearchFixture::SetUp();
        // The base SetUp may skip for a missing engine or stop on a failed assertion, leaving data
        // unset.
        if (IsSkipped() || HasFatalFailure())
            return;
        link.hideVoided = [this] { return hidden; };
        // The bill of 15000.50 and the other type's bill are voided.
        for (const char *serial : {"20241002_0001", "20241002_0002"})
            data->database.execute(QStringLiteral("update 打印数据 set 作废 = ? where 打印序号 = ?"),
                                   {true, QString::fromUtf8(serial)});
    }
};
ZP_STORE_ENGINES(VoidedBillsSearch);

TEST_P(VoidedBillsSearch, TotalsLeaveThemOutAndTheListsShowThemUnlessHidden)
{
    struct Case {
        const char *what;
        std::function<void()> run;
        QStringList shown, whenHidden;
        QString total;
    };
    // Voided bills never count in a total, hidden or not. Every bill of the type comes to
    // 48300.50; less record 3's 15000.50, that gives 33300.00.
    const Case cases[] = {
        {"date range", [&] { search::runDateRange(*data, prompter, link, {2024, 9, 1}, {2024, 10, 31}); },
         {"2", "3"}, {"2"}, "500.00"},
        {"single condition, every bill", [&] { search::runSingleCondition(*data, prompter, link, "用途", ""); },
         {"1", "2", "3", "4", "5"}, {"1", "2", "4", "5"}, "33300.00"},
        {"single condition", [&] { search::runSingleCondition(*data, prompter, link, "用途", "货款"); },
         {"1", "3"}, {"1"}, "12000.00"},
        {"combined, an or inside the brackets",
         [&] {
             // Record 3 is 甲公司 and voided, so hiding drops it even though the two payees are
             // joined by or.
             search::runCombinedQuery(*data, prompter, link,
                                      {{"收款人全称", "等于", "甲公司", ""}, {"收款人全称", "等于", "乙公司", "一个满足"}});
         },
         {"1", "2", "3"}, {"1", "2"}, "12500.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each search runs shown and then hidden. total is cleared first so that a stale total
        // cannot match.
        for (bool hide : {false, true}) {
            hidden = hide;
            total.clear();
            c.run();
            EXPECT_EQ(sorted(listed()), hide ? c.whenHidden : c.shown) << hide;
            EXPECT_EQ(total, QStringLiteral("金额汇总：") + c.total + QStringLiteral("￥"));
        }
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

TEST(VoidedBillsLines, TheConditionGoesBeforeTheOrderLine)
{
    const auto list = search::withoutVoided(search::dateRange(search::ListHead, {"b", "x"}, {2024, 3, 1}, {2024, 3, 15}));
    // From its fifth line on, the list reads the bill condition, then the voided condition, then
    // the order line.
    EXPECT_EQ(list.lines.mid(4), (QStringList{" and \"票据名称\" = ?", "and \"作废\" is not true", " order by \"打印序号\""}));
    const auto total = search::withoutVoided(search::dateRange(search::TotalHead, {"b", "x"}, {2024, 3, 1}, {2024, 3, 15}));
    EXPECT_EQ(total.lines.last(), "and \"作废\" is not true");
    // The added condition binds no value, so both statements keep the date range's four values.
    EXPECT_EQ(total.values, list.values);
}

} // namespace
