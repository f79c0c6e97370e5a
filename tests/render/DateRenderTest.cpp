/*
 * Checks how the date items of a template get their texts. dateItemTexts takes the item hints, a
 * date and the event that caused the update. It returns pairs of hint index and text for the items
 * that event fills, plus error messages. Capital forms of the year, month and day are looked up in
 * CapitalDateTables. The tables start out built in, and loadCapitalDateTables replaces each one
 * from its list file under the app directory. A file it cannot read is reported and that table is
 * kept as it was.
 */
#include "render/DateRender.h"

#include "common/Gbk.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using render::CapitalDateTables;
using render::DateEvent;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Fifteen hints; the first names no date item and so never gets a text.
const QStringList kAllDateHints = u("收款人 年 月 日 年大写 月大写 日大写 税款年 税限年 税款月 税款至月 税限月 "
                                    "税款日 税款至日 税限日")
                                      .split(u' ');

// The texts set, by hint.
std::map<QString, QString> byHint(const QStringList &hints, const render::DateItemTexts &result)
{
    // Maps results back to hint names, since the index in each result is a position in the hint
    // list passed in.
    std::map<QString, QString> out;
    for (const auto &[index, text] : result.texts)
        out[hints[index]] = text;
    return out;
}

std::map<QString, QString> expected(const char *pairs)
{
    // Words pair up as name then text; an odd last word is dropped.
    std::map<QString, QString> out;
    const QStringList words = u(pairs).split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < words.size(); i += 2)
        out[words[i]] = words[i + 1];
    return out;
}

} // namespace

TEST(DateRender, DateItemRule)
{
    struct Case { const char *what; int y, m, d; DateEvent event; const char *texts; };
    // NewBill fills year, month, day and their capitals. AccountChoice adds the tax items: a range
    // from the 1st to the month's last day (31 in December, 29 in February 2012) and a limit of
    // the 12th of the next month, so December 2010 rolls over to January 2011. Each click sets
    // only its own part and that part's capital.
    const Case cases[] = {
        {"new bill", 2010, 1, 5, DateEvent::NewBill, "年 2010 月 01 日 05 年大写 贰零壹零 月大写 零壹 日大写 零伍"},
        {"account choice in December", 2010, 12, 20, DateEvent::AccountChoice,
         "年 2010 月 12 日 20 年大写 贰零壹零 月大写 壹拾贰 日大写 贰拾 税款年 2010 税限年 2011 税款月 12 "
         "税款至月 12 税限月 1 税款日 1 税款至日 31 税限日 12"},
        {"account choice in a leap February", 2012, 2, 3, DateEvent::AccountChoice,
         "年 2012 月 02 日 03 年大写 贰零壹贰 月大写 零贰 日大写 零叁 税款年 2012 税限年 2012 税款月 2 "
         "税款至月 2 税限月 3 税款日 1 税款至日 29 税限日 12"},
        {"month spinner from 9 to 10", 2010, 10, 5, DateEvent::MonthClick, "月 10 月大写 壹拾"},
        {"year spinner", 2014, 10, 5, DateEvent::YearClick, "年 2014 年大写 贰零壹肆"},
        {"day spinner, not checked against the month", 2010, 2, 31, DateEvent::DayClick, "日 31 日大写 叁拾壹"},
    };
    const CapitalDateTables tables = CapitalDateTables::builtIn();
    for (const auto &c : cases) {
        const auto result = render::dateItemTexts(kAllDateHints, c.y, c.m, c.d, c.event, tables);
        EXPECT_TRUE(result.errors.isEmpty()) << c.what;
        EXPECT_EQ(byHint(kAllDateHints, result), expected(c.texts)) << c.what;
    }

    // Items are found wherever they stand, a name twice gets the text twice.
    const QStringList hints = u("月 金额 月").split(u' ');
    // Positions 0 and 2 each get 03; the non-date hint between them gets nothing.
    const auto twice = render::dateItemTexts(hints, 2010, 3, 1, DateEvent::NewBill, tables);
    ASSERT_EQ(twice.texts.size(), 2u);
    EXPECT_EQ(twice.texts[0], std::make_pair(0, QStringLiteral("03")));
    EXPECT_EQ(twice.texts[1], std::make_pair(2, QStringLiteral("03")));

    // A template without remitter items is not changed.
    for (auto event : {DateEvent::NewBill, DateEvent::YearClick, DateEvent::MonthClick, DateEvent::DayClick})
        EXPECT_TRUE(render::dateItemTexts({}, 2010, 1, 5, event, tables).texts.empty());
}

TEST(DateRender, ValueOutsideItsTableIsReportedAndTheRestIsSet)
{
    const CapitalDateTables tables = CapitalDateTables::builtIn();
    struct Case { int y, m, d; const char *missing; };
    const Case cases[] = {
        {2015, 1, 5, "年大写"},  // the built-in year table ends with 2014
        {2001, 1, 5, "年大写"},
        {2010, 13, 5, "月大写"},
        {2010, 1, 32, "日大写"},
    };
    for (const auto &c : cases) {
        const auto result = render::dateItemTexts(kAllDateHints, c.y, c.m, c.d, DateEvent::NewBill, tables);
        // A date past a table gives exactly one error, and only the capital for that part is left
        // out.
        ASSERT_EQ(result.errors.size(), 1) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_TRUE(result.errors[0].contains(u("年月日大写定义")));
        const auto set = byHint(kAllDateHints, result);
        EXPECT_EQ(set.count(u(c.missing)), 0u);
        // Five of the six items NewBill fills are still set.
        EXPECT_EQ(set.size(), 5u) << c.missing;
        EXPECT_EQ(set.at(u("年")), QString::number(c.y));
    }
}

TEST(DateRender, ShippedTablesFollowTheBankRule)
{
    TestAppDir dir;
    CapitalDateTables tables = CapitalDateTables::builtIn();
    // The shipped files load without error and replace the built-in tables.
    EXPECT_TRUE(render::loadCapitalDateTables(dir.appDir(), tables).isEmpty());
    // One entry per year from kFirstTableYear to kShippedTableLastYear: 2002 to 2099 makes 98
    // entries.
    ASSERT_EQ(tables.year.size(), render::kShippedTableLastYear - render::kFirstTableYear + 1);
    EXPECT_EQ(tables.year.first(), u("贰零零贰"));
    EXPECT_EQ(tables.year.last(), u("贰零玖玖"));

    const QStringList hints = u("年大写 月大写 日大写").split(u' ');
    struct Case { int y, m, d; const char *texts; };
    // The shipped lists put 零 before month 10 and days 20 and 30, whereas the built-in month table
    // writes 10 as 壹拾; month 3 stays 叁.
    const Case cases[] = {
        {2026, 1, 15, "年大写 贰零贰陆 月大写 零壹 日大写 壹拾伍"},
        {2002, 10, 20, "年大写 贰零零贰 月大写 零壹拾 日大写 零贰拾"},
        {2099, 3, 30, "年大写 贰零玖玖 月大写 叁 日大写 零叁拾"},
        {2010, 11, 9, "年大写 贰零壹零 月大写 壹拾壹 日大写 零玖"},
    };
    for (const auto &c : cases) {
        const auto result = render::dateItemTexts(hints, c.y, c.m, c.d, DateEvent::NewBill, tables);
        EXPECT_TRUE(result.errors.isEmpty());
        EXPECT_EQ(byHint(hints, result), expected(c.texts)) << c.y << "-" << c.m << "-" << c.d;
    }

    // GBK, every line ended by CR LF.
    QFile f(dir.path("set/month.list"));
    // The month list on disk is GBK with CR LF after every line, the last one included.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), gbk::encode(u("零壹\r\n零贰\r\n叁\r\n肆\r\n伍\r\n陆\r\n柒\r\n捌\r\n玖\r\n零壹拾\r\n壹拾壹\r\n壹拾贰\r\n")));
}

TEST(DateRender, MissingTableFileKeepsThatTableAndLoadsTheOthers)
{
    TestAppDir dir;
    // With month.list gone, that table keeps its built-in entries and the error names the file.
    // day.value(19) is day 20, because each list starts with the 1st at entry 0.
    dir.remove("set/month.list");
    CapitalDateTables tables = CapitalDateTables::builtIn();
    const QStringList errors = render::loadCapitalDateTables(dir.appDir(), tables);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("set/month.list")) << errors[0].toStdString();
    EXPECT_EQ(tables.month, CapitalDateTables::builtIn().month);
    EXPECT_EQ(tables.day.value(19), u("零贰拾")); // the day file after it still loaded
    // 98 years shows that the year file loaded as well.
    EXPECT_EQ(tables.year.size(), 98);
}
