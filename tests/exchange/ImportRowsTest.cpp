/*
 * Tests exchange::importRows on each store engine: Sheet rows and an ImportPlan, which maps table
 * fields to sheet column indexes, are fed into a Dataset opened by the fixture, and the test then
 * checks the ImportReport and the rows the database really holds. The header takes sheet row 1, so
 * data row index i is reported as sheet row i + 2. Print records pass through the import rules
 * that target() attaches, and those rules read the selected bill and the on-screen date from the
 * fixture's main-window hooks. The cases cover skipped rows, a refusal that ends the import,
 * cancellation, field lengths and a missing bill selection.
 */
#include "exchange/ImportRows.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "store/StoreEngines.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using exchange::ImportPlan;
using exchange::ImportReport;
using exchange::Sheet;
using store::Dataset;

namespace {

// Bank and bill names returned by the selectedBill hook; imported print records are expected to
// carry them in 银行名称 and 票据名称.
const QString kBank = "新版支票";
const QString kBill = "转账支票";

// The data module on a new database on either engine, a bill type selected
// and 2024-03-15 on screen; the import dataset open on a table with the
// import rules when it holds print records.
class ImportRows : public ::testing::TestWithParam<StoreEngine> {
protected:
    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<OfficeData> data;
    // The selectedBill hook reads this on each call, so a test can clear it after SetUp to make
    // the hook report no selection.
    bool billSelected = true;

    void SetUp() override
    {
        // The schema script is copied into the app directory so that data/zpdata.sql is there
        // before dir.appDir() is handed to connectDatabase.
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        data = std::make_unique<OfficeData>(prompter);
        // Both hooks are set before connectDatabase and are only read when called; 2024-03-15 is
        // the date that serials of undated records start with.
        data->mainWindow.selectedBill = [this]() -> std::optional<OfficeData::SelectedBill> {
            if (!billSelected)
                return std::nullopt;
            return OfficeData::SelectedBill{kBank, kBill};
        };
        data->mainWindow.dateOnScreen = [] { return OfficeData::ScreenDate{2024, 3, 15}; };
        data->connectDatabase(dir.appDir());
    }

    Dataset &target(const QString &table)
    {
        Dataset &ds = data->importTable;
        // Only the print table gets the import rules, and they are attached before the command is
        // set and the dataset opened; other tables import with no rules attached.
        if (table == "打印数据")
            data->attachImportRules();
        ds.setCommandText("select * from " + table);
        ds.open();
        return ds;
    }
    int count(const QString &table) const
    {
        return data->database.scalar("select count(*) from " + table).toInt();
    }
    QVariant valueOf(const QString &table, const QString &field, const QString &where, const QVariant &v) const
    {
        // Table, field and where-column names are pasted into the SQL and only the compared value
        // is bound; each test uses a where value that matches a single row.
        return data->database.scalar("select " + field + " from " + table + " where " + where + " = ?", {v});
    }
};
ZP_STORE_ENGINES(ImportRows);

TEST_P(ImportRows, PrintRecordsThroughTheRulesBadRowsSkippedAndNamed)
{
    Dataset &ds = target("打印数据");
    Sheet sheet;
    sheet.columns = {"日期", "金额", "收款人", "账号"};
    const QVariant none;
    // Indexes 0 to 6 are sheet rows 2 to 8; the first two rows give a date, an amount and an
    // account either as typed values or as text.
    sheet.rows = {
        {QDate(2024, 5, 2), 12.5, "甲公司", 6222021234567.0},
        {"2024-05-03", "1234.56", "乙公司", "0012"},
        {"2024-05-03", "abc", "丙公司", none},                      // sheet row 4: not an amount
        {QDateTime(QDate(2024, 5, 4), QTime(0, 0)), none, "丁公司"}, // a short row
        {"2024-13-45", 7.0, "戊公司", none},                        // sheet row 6: no date
        {none, 3.0, "己公司", none},                                // sheet row 7: an empty cell empties the date
        {"2024-03-15", 3.0, "庚公司", none},
    };
    ImportPlan plan;
    plan.fields = {{"年月日", 0}, {"金额", 1}, {"收款人全称", 2}, {"收款人账号", 3}};
    plan.check = exchange::printRecordRefusal;
    std::vector<int> storedSeen;
    // Called once per row, skipped rows included: done counts the rows handled so far and stored
    // counts the rows kept; returning true carries on.
    const ImportReport r = exchange::importRows(ds, sheet, plan, [&](int done, int stored) {
        EXPECT_EQ(done, int(storedSeen.size()) + 1);
        storedSeen.push_back(stored);
        return true;
    });

    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.stored, 4);
    // Trace: rows 2 and 3 store 1 and 2, the skip at row 4 leaves 2, the short row 5 stores 3, the
    // skips at rows 6 and 7 leave 3, and row 8 stores 4.
    EXPECT_EQ(storedSeen, (std::vector<int>{1, 2, 2, 3, 3, 3, 4}));
    ASSERT_EQ(r.skipped.size(), 3u);
    EXPECT_EQ(r.skipped[0].sheetRow, 4);
    EXPECT_TRUE(r.skipped[0].reason.contains("金额")) << r.skipped[0].reason.toStdString();
    EXPECT_TRUE(r.skipped[0].reason.contains("abc"));
    EXPECT_EQ(r.skipped[1].sheetRow, 6);
    EXPECT_TRUE(r.skipped[1].reason.contains("2024-13-45"));
    EXPECT_EQ(r.skipped[2].sheetRow, 7);
    // The rule's own notice is not shown for a row the import reports itself.
    EXPECT_TRUE(prompter.texts("notice").isEmpty()) << prompter.all().join('|').toStdString();
    // Lines are joined with \r: first the total stored, then the number skipped, then each skipped
    // row's number and reason in sheet order.
    EXPECT_EQ(exchange::importSummary(r),
              "共完成4条数据导入完成\r有3条数据没有导入：\r第4行：“金额”：“abc”不是有效的数值。\r第6行："
              "年月日“2024-13-45”不是正确的日期\r第7行：年月日“”不是正确的日期");

    EXPECT_EQ(count("打印数据"), 4);
    EXPECT_EQ(valueOf("打印数据", "年月日", "收款人全称", "甲公司").toString(), "2024-05-02");
    EXPECT_EQ(valueOf("打印数据", "金额", "收款人全称", "甲公司").toDouble(), 12.5);
    // The account arrived as the double 6222021234567.0 and is stored as digits with no decimal
    // part; 乙's "0012" keeps its leading zeros because it came as text.
    EXPECT_EQ(valueOf("打印数据", "收款人账号", "收款人全称", "甲公司").toString(), "6222021234567");
    EXPECT_EQ(valueOf("打印数据", "金额", "收款人全称", "乙公司").toDouble(), 1234.56);
    EXPECT_EQ(valueOf("打印数据", "收款人账号", "收款人全称", "乙公司").toString(), "0012");
    EXPECT_EQ(valueOf("打印数据", "年月日", "收款人全称", "丁公司").toString(), "2024-05-04");
    // An empty cell empties the field, over the rules' default; the rules'
    // other defaults stay where the workbook says nothing.
    EXPECT_TRUE(valueOf("打印数据", "金额", "收款人全称", "丁公司").isNull());
    EXPECT_TRUE(valueOf("打印数据", "收款人账号", "收款人全称", "丁公司").isNull());
    EXPECT_EQ(valueOf("打印数据", "银行名称", "收款人全称", "庚公司").toString(), kBank);
    EXPECT_EQ(valueOf("打印数据", "票据名称", "收款人全称", "庚公司").toString(), kBill);
    EXPECT_EQ(valueOf("打印数据", "票据张数1", "收款人全称", "庚公司").toInt(), 1);
    // An imported record says nothing of who printed it, or when.
    for (const char *printed : {"操作员", "打印时间", "打印次数", "作废"})
        EXPECT_TRUE(valueOf("打印数据", QString::fromUtf8(printed), "收款人全称", "庚公司").isNull()) << printed;
    // Serials follow each record's own date.
    EXPECT_EQ(valueOf("打印数据", "打印序号", "收款人全称", "甲公司").toString(), "20240502_0001");
    // Each date counts on its own: 甲 on 2024-05-02 and 乙 on 2024-05-03 both get _0001.
    EXPECT_EQ(valueOf("打印数据", "打印序号", "收款人全称", "乙公司").toString(), "20240503_0001");
    // Only the date part of 庚's serial is fixed here, not its counter.
    EXPECT_TRUE(valueOf("打印数据", "打印序号", "收款人全称", "庚公司").toString().startsWith("20240315_"));
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_P(ImportRows, ManyRecordsOfOneDateGetSerialsInTurnAfterThoseStored)
{
    // An existing record already holds counter 0007 for 2024-03-15, so the import must number on
    // after it.
    data->database.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称) values (?, ?, ?, ?, ?)",
                               {"20240315_0007", "2024-03-15", 1.0, kBank, kBill});
    Dataset &ds = target("打印数据");
    Sheet sheet;
    sheet.columns = {"金额"};
    const int rows = 1500;
    for (int i = 0; i < rows; ++i)
        sheet.rows.push_back({double(i)});
    ImportPlan plan;
    // No date column, so every serial takes the on-screen date 2024-03-15.
    plan.fields = {{"金额", 0}};
    // An empty callback: progress is not reported and the import is never cancelled.
    const ImportReport r = exchange::importRows(ds, sheet, plan, {});
    EXPECT_EQ(r.stored, rows);
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_EQ(count("打印数据"), rows + 1);
    // 1501 distinct serials means no new serial repeats another or the stored 0007.
    EXPECT_EQ(data->database.scalar("select count(distinct 打印序号) from 打印数据").toInt(), rows + 1);
    EXPECT_EQ(valueOf("打印数据", "打印序号", "金额", 0.0).toString(), "20240315_0008");
    // Row 0 gets 0007 + 1 = 0008, and row 1499 gets 0007 + 1500 = 1507.
    EXPECT_EQ(valueOf("打印数据", "打印序号", "金额", double(rows - 1)).toString(), "20240315_1507");
}

TEST_P(ImportRows, ARowTheRulesRefuseEndsTheImportWithTheRowsBeforeKept)
{
    // A serial whose counter is no number (typed so by hand): the rules
    // cannot count on from it, so a record without a serial is refused.
    data->database.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称) values (?, ?, ?, ?, ?)",
                               {"99991231_ABCD", "9999-12-31", 1.0, kBank, kBill});
    Dataset &ds = target("打印数据");
    Sheet sheet;
    sheet.columns = {"年月日", "打印序号"};
    // Index 2 (sheet row 4) has no serial, so the rules must make one and refuse; index 3 is never
    // reached.
    sheet.rows = {{"2024-05-01", "20240501_0001"}, {"2024-05-01", "20240501_0002"}, {"2024-05-02"},
                  {"2024-05-03", "20240503_0001"}};
    ImportPlan plan;
    plan.fields = {{"年月日", 0}, {"打印序号", 1}};
    plan.check = exchange::printRecordRefusal;
    const ImportReport r = exchange::importRows(ds, sheet, plan, {});
    EXPECT_EQ(r.stored, 2);
    // refusedAtRow is the sheet row of the refused record; sheet rows 2 and 3 were stored before
    // it.
    EXPECT_EQ(r.refusedAtRow, 4);
    EXPECT_TRUE(r.skipped.empty());
    // The rules said why, once.
    EXPECT_EQ(prompter.texts("notice"), QStringList{"打印序号不能为空！"});
    EXPECT_EQ(exchange::importSummary(r), "共完成2条数据导入完成\r第4行被记录规则拒绝保存，从这一行起的数据没有导入。");
    // Three rows: the two imported plus the one inserted by hand.
    EXPECT_EQ(count("打印数据"), 3);
    // No half-entered record from the refused row is left behind: the dataset is back in Browse.
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
}

TEST_P(ImportRows, AccountsWithAFieldTheTableWillNotLeaveEmpty)
{
    // The table is rebuilt with 汇出公司名称 NOT NULL, so it is the database, not a rule, that refuses
    // the row with no company.
    data->database.execute("drop table 汇款人帐户信息");
    data->database.execute("create table 汇款人帐户信息 (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " 汇出公司名称 VARCHAR(100) NOT NULL, 汇出账号 VARCHAR(50), 电话 VARCHAR(30))");
    Dataset &ds = target("汇款人帐户信息");
    Sheet sheet;
    sheet.columns = {"公司", "账号", "电话"};
    // Index 1 (sheet row 3) has no company; index 2 has no phone, which the table allows.
    sheet.rows = {{"甲", "1", 5551234.0}, {QVariant(), "2", "x"}, {"丙", "3", QVariant()}};
    ImportPlan plan;
    plan.fields = {{"汇出公司名称", 0}, {"汇出账号", 1}, {"电话", 2}};
    const ImportReport r = exchange::importRows(ds, sheet, plan, {});
    EXPECT_EQ(r.stored, 2);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].sheetRow, 3);
    EXPECT_FALSE(r.skipped[0].reason.isEmpty());
    EXPECT_EQ(count("汇款人帐户信息"), 2);
    // The phone arrived as the double 5551234.0 and is stored as text with no decimal part.
    EXPECT_EQ(valueOf("汇款人帐户信息", "电话", "汇出公司名称", "甲").toString(), "5551234");
    EXPECT_EQ(valueOf("汇款人帐户信息", "汇出账号", "汇出公司名称", "丙").toString(), "3");
    // The write is over: another write can begin and end.
    data->database.execute("insert into 汇款人帐户信息 (汇出公司名称) values ('丁')");
    EXPECT_EQ(count("汇款人帐户信息"), 3);
}

// A text longer than its field is no row's value on either engine (the
// server refuses it, the file would keep it whole): the row is skipped and
// says which field and how long; a text of the field's length is stored.
TEST_P(ImportRows, TextLongerThanItsFieldSkipsTheRowOnBothEngines)
{
    Dataset &ds = target("打印数据");
    // The expected reasons quote 100, so the test stops here if the field size differs.
    ASSERT_EQ(ds.fieldSize("收款人全称"), 100);
    Sheet sheet;
    sheet.columns = {"收款人", "用途"};
    const QString full(100, QChar(u'甲')), over(101, QChar(u'乙'));
    // Sheet row 3 is over in 收款人全称 and sheet row 4 in 用途; rows 2 and 5 fit.
    sheet.rows = {{full, "货款"}, {over, "货款"}, {"丙", QString(101, 'x')}, {"丁", "运费"}};
    ImportPlan plan;
    plan.fields = {{"收款人全称", 0}, {"用途", 1}};
    const ImportReport r = exchange::importRows(ds, sheet, plan, {});
    EXPECT_EQ(r.stored, 2);
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(r.skipped[0].sheetRow, 3);
    EXPECT_EQ(r.skipped[0].reason, "“收款人全称”：有101个字，长于这个字段能存的100个字");
    EXPECT_EQ(r.skipped[1].sheetRow, 4);
    EXPECT_EQ(r.skipped[1].reason, "“用途”：有101个字，长于这个字段能存的100个字");
    EXPECT_EQ(count("打印数据"), 2);
    EXPECT_EQ(valueOf("打印数据", "用途", "收款人全称", full).toString(), "货款");
    EXPECT_EQ(valueOf("打印数据", "用途", "收款人全称", "丁").toString(), "运费");
}

TEST_P(ImportRows, CancelKeepsNothing)
{
    Dataset &ds = target("打印数据");
    const int before = ds.recordCount();
    Sheet sheet;
    sheet.columns = {"金额"};
    for (int i = 0; i < 400; ++i)
        sheet.rows.push_back({double(i)});
    ImportPlan plan;
    plan.fields = {{"金额", 0}};
    // Returns false once done reaches 250, and none of the 250 rows handled by then is kept.
    const ImportReport r = exchange::importRows(ds, sheet, plan, [](int done, int) { return done < 250; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.stored, 0);
    EXPECT_EQ(count("打印数据"), 0);
    EXPECT_EQ(ds.recordCount(), before);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // The next import numbers from the start again.
    sheet.rows.resize(2);
    EXPECT_EQ(exchange::importRows(ds, sheet, plan, {}).stored, 2);
    EXPECT_EQ(count("打印数据"), 2);
}

TEST_P(ImportRows, NoBillSelectedStopsTheWholeImport)
{
    Dataset &ds = target("打印数据");
    // Cleared after target() opened the dataset; the hook is only consulted inside importRows.
    billSelected = false;
    Sheet sheet;
    sheet.columns = {"金额"};
    sheet.rows = {{1.0}, {2.0}};
    ImportPlan plan;
    plan.fields = {{"金额", 0}};
    // store::Abort escapes importRows instead of being recorded in an ImportReport, and nothing is
    // stored.
    EXPECT_THROW(exchange::importRows(ds, sheet, plan, {}), store::Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    EXPECT_EQ(count("打印数据"), 0);
    billSelected = true;
    // With a bill selected again, the same sheet and plan import both rows.
    EXPECT_EQ(exchange::importRows(ds, sheet, plan, {}).stored, 2);
}

} // namespace
