/*
 * Runs the OfficeData data module against each store engine, which GetParam selects. Each test
 * gets a new app folder that holds the shipped schema, and an OfficeData object wired to a
 * scripted prompter and to main-window callbacks. The callbacks record what the module asks for
 * and shows: the selected bill, the date on screen, the record positions and the bill fills.
 * Refusals are checked as an Abort together with the notice text the prompter captured, and
 * deletions by the answers scripted for its questions. The tests cover new-record defaults, serial
 * numbering across runs and dates, attached rows that keep the record's sum and count,
 * dictionaries, and reconnecting.
 */
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using store::Abort;
using store::Dataset;

namespace {

// These two values stand for the bank and bill template on screen. Records opened through
// openPrintRecords(kBank, kBill) are the ones the tests count.
const QString kBank = QString::fromUtf8("新版支票");
const QString kBill = QString::fromUtf8("转账支票");

// The data module on a new database made from the shipped schema, with a
// bill type selected and a bill date on screen.
class OfficeDataTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    // The schema is copied into data/zpdata.sql of the test folder, which connectDatabase turns
    // into a new database. Only after that are the engine chosen and the module started.
    void SetUp() override
    {
        // Only the schema of the shipped folder is needed here.
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        // An ASSERT ends SetUp at once if the assets folder has no schema, before any engine is
        // touched.
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        start();
    }

    // The callbacks are installed before connecting and opening, because openPrintRecords already
    // fills the bill and shows the position, as TheFirstBillShownHasItsAttachedRows observes.
    void start()
    {
        data = std::make_unique<OfficeData>(prompter);
        // Setting billSelected to false makes this return nullopt, and the module refuses an
        // append when it gets that.
        data->mainWindow.selectedBill = [this]() -> std::optional<OfficeData::SelectedBill> {
            if (!billSelected)
                return std::nullopt;
            return OfficeData::SelectedBill{kBank, kBill};
        };
        // The lambda reads screenDate each time it is called, so changing screenDate before append
        // changes the date a new record takes.
        data->mainWindow.dateOnScreen = [this] { return screenDate; };
        data->mainWindow.showRecordPosition = [this](const QString &t) { recordPosition = t; };
        data->mainWindow.showAttachedPosition = [this](const QString &t) { attachedPosition = t; };
        data->mainWindow.fillBill = [this] { ++fills; };
        data->connectDatabase(dir.appDir());
        data->openPrintRecords(kBank, kBill);
    }
    // A fresh program run on the same database.
    void restart()
    {
        // The old module is destroyed before a new one connects, so only what the database holds
        // carries over into the next run. For example, the serial counter starts again from the
        // table's greatest serial.
        data.reset();
        start();
    }

    // Adds a print record through the print-record dataset.
    QString addRecord(OfficeData::ScreenDate date, const QString &serialNumber = {})
    {
        // screenDate must be set before append, because append copies the date on screen into 年月日.
        screenDate = date;
        Dataset &ds = data->printRecords;
        ds.append();
        // An empty serial is left unset so that post generates one. A serial that is given is kept
        // exactly as given.
        if (!serialNumber.isEmpty())
            ds.setValue("打印序号", serialNumber);
        ds.post();
        // The serial is read back after post, so a caller gets the generated value.
        return ds.text("打印序号");
    }
    // Puts a row straight into the table, as another template's record.
    void putRecord(const QString &serialNumber, const QString &bill = "现金支票")
    {
        // This writes SQL straight into the table and bypasses the dataset's rules, so nothing is
        // defaulted or numbered. The default bill belongs to another template, so the row stays
        // out of the open records, but its serial still counts toward the next one, as
        // SerialsCountOnAcrossRunsAndDates shows.
        data->database.execute("insert into 打印数据 (打印序号, 年月日, 银行名称, 票据名称) values (?, '2024-03-05', ?, ?)",
                                   {serialNumber, kBank, bill});
    }
    // Posting an attached row makes the module write the row sum into the record's 金额 and the row
    // count into 票据张数1.
    void addAttached(double amount)
    {
        data->attachedRows.append();
        data->attachedRows.setValue("金额", amount);
        data->attachedRows.post();
    }

    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<OfficeData> data;
    bool billSelected = true;
    OfficeData::ScreenDate screenDate{2024, 3, 5};
    QString recordPosition, attachedPosition;
    int fills = 0;
};

} // namespace

ZP_STORE_ENGINES(OfficeDataTest);

TEST_P(OfficeDataTest, ANewDatabaseHasTheTablesOfTheProgram)
{
    QStringList tables = data->database.tableNames();
    tables.sort();
    QStringList expected{"打印数据", "附表", "收款人帐户信息", "汇款人帐户信息", "字典", "用户权限管理"};
    expected.sort();
    EXPECT_EQ(tables, expected);
    // Only the SQLite engine creates a file in the app folder. With the server engine no database
    // file appears there.
    EXPECT_EQ(QFile::exists(dir.path("data/zpdata.db")), GetParam() == StoreEngine::SQLite);
    // Every payee-account column is a print-record column too: the record-entry
    // payee picker copies them all.
    for (const QString &c : data->database.columnNames("收款人帐户信息"))
        EXPECT_TRUE(data->database.hasColumn("打印数据", c)) << c.toStdString();
    // value(12) gives an empty string when the table has fewer than 13 columns, so a short table
    // fails this check instead of indexing out of range.
    EXPECT_EQ(data->database.columnNames("附表").value(12), "打印序号1");
}

TEST_P(OfficeDataTest, ANewRecordTakesTheTemplateAndTheDateOnScreen)
{
    screenDate = {2024, 3, 5};
    data->printRecords.append();
    Dataset &ds = data->printRecords;
    EXPECT_EQ(ds.text("年月日"), "2024-03-05");
    EXPECT_EQ(ds.text("年"), "2024");
    EXPECT_EQ(ds.text("月"), "03");
    EXPECT_EQ(ds.text("日"), "05");
    // A new record's amount and all of its count fields start at 0, and its bank and bill name
    // come from the selected template.
    EXPECT_EQ(ds.text("金额"), "0");
    EXPECT_EQ(ds.text("银行名称"), kBank);
    EXPECT_EQ(ds.text("票据名称"), kBill);
    for (const char *count : {"票据张数1", "票据张数2", "本行票据", "其他票据", "数1", "数8"})
        EXPECT_EQ(ds.text(count), "0") << count;
    EXPECT_EQ(ds.text("打印序号"), "");
    ds.post();
    // The serial is made only at post, from the record's date followed by a four-digit daily
    // counter. The first record of 2024-03-05 gets 20240305_0001.
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
}

TEST_P(OfficeDataTest, NoInsertWithoutASelectedBillType)
{
    billSelected = false;
    EXPECT_THROW(data->printRecords.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    // The refused append leaves the dataset in Browse with no half-made row.
    EXPECT_EQ(data->printRecords.state(), Dataset::State::Browse);
    EXPECT_EQ(data->printRecords.rowCount(), 0);
}

TEST_P(OfficeDataTest, ATableWithoutTheOptionalColumnsWorks)
{
    TestAppDir bare(false);
    bare.write("data/zpdata.sql",
               "create table 打印数据 (ID integer primary key autoincrement, 打印序号 varchar(13), 年月日 varchar(10),\n"
               "  金额 number, 银行名称 varchar(50), 票据名称 varchar(50));\n"
               "create table 附表 (ID integer primary key autoincrement, 打印序号1 varchar(13), 金额 currency);\n");
    // This test switches to its own folder, whose tables lack most of the optional columns, and
    // builds a separate module on it.
    useEngine(bare, GetParam());
    OfficeData module(prompter);
    module.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
    module.connectDatabase(bare.appDir());
    module.openPrintRecords(kBank, kBill);
    module.printRecords.append();
    module.printRecords.post();
    // PostgreSQL keeps unquoted Latin names in small letters.
    EXPECT_EQ(module.printRecords.fieldNames().join(',').toUpper(), "ID,打印序号,年月日,金额,银行名称,票据名称");
    EXPECT_EQ(module.printRecords.text("银行名称"), kBank);
    // The generated serial has 13 characters: 8 date digits, an underscore and a 4-digit counter.
    EXPECT_EQ(module.printRecords.text("打印序号").size(), 13);
    module.attachedRows.append();
    module.attachedRows.setValue("金额", 5);
    module.attachedRows.post();
    // The attached sum still reaches 金额 even though the table has no 票据张数1 column to hold a count.
    EXPECT_EQ(module.printRecords.text("金额"), "5");
}

TEST_P(OfficeDataTest, ARecordWhoseDefaultsFailIsNotKept)
{
    // The structure editor took 金额 out: the rule filling a new record's
    // defaults fails after the date is set, before the bank and bill type.
    TestAppDir other(false);
    other.write("data/zpdata.sql",
                "create table 打印数据 (ID integer primary key autoincrement, 打印序号 varchar(13), 年月日 varchar(10),\n"
                "  银行名称 varchar(50), 票据名称 varchar(50));\n"
                "create table 附表 (ID integer primary key autoincrement, 打印序号1 varchar(13), 金额 currency);\n"
                "insert into 打印数据 (打印序号, 年月日, 银行名称, 票据名称) values ('20240301_0001', '2024-03-01', '新版支票', '转账支票');\n");
    useEngine(other, GetParam());
    OfficeData module(prompter);
    module.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
    module.connectDatabase(other.appDir());
    module.openPrintRecords(kBank, kBill);
    Dataset &ds = module.printRecords;
    // Filling the defaults fails because 金额 is missing. The append surfaces this as a
    // DatabaseError, not as an Abort.
    EXPECT_THROW(ds.append(), store::DatabaseError);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // The failed new row is discarded, and the cursor goes back to the one stored record.
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("打印序号"), "20240301_0001");
    // Moving through the records still works after the failure. The count of 1 in the table shows
    // that nothing was written.
    ds.last();
    ds.first();
    EXPECT_EQ(module.database.scalar("select count(*) from 打印数据").toInt(), 1);
}

TEST_P(OfficeDataTest, ABillDateThatIsNoDateIsRefusedAtPost)
{
    // The refused dates are an empty string, slashes, an impossible 30 February and Chinese
    // numerals.
    const char *bad[] = {"", "2024/03/05", "2024-02-30", "二〇二四-3-5"};
    Dataset &ds = data->printRecords;
    ds.append();
    for (const char *date : bad) {
        // The captured notices are cleared on each pass, so each bad date must produce exactly one
        // notice of its own.
        prompter.shown.clear();
        ds.setValue("年月日", QString::fromUtf8(date));
        ds.setValue("用途", "房租");
        EXPECT_THROW(ds.post(), Abort) << date;
        EXPECT_EQ(prompter.texts("notice"), QStringList{"打印日期格式错误！"});
        EXPECT_EQ(ds.state(), Dataset::State::Insert);
        // A refused post keeps the record in Insert with the clerk's other edits intact, so the
        // clerk can correct the date and post again.
        EXPECT_EQ(ds.text("用途"), "房租");
    }
    ds.setValue("年月日", "2024-3-5");
    ds.post();
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
    // A date without leading zeros is accepted and stored as typed, while its serial still uses
    // the padded form.
    EXPECT_EQ(ds.text("年月日"), "2024-3-5");
}

TEST_P(OfficeDataTest, SerialsCountOnAcrossRunsAndDates)
{
    putRecord("20240305_0003");
    restart();
    // After the restart the counter resumes from the table's 0003, even though that row belongs to
    // another template.
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0004");
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0005");
    // A later date: its first record starts at 1, its second goes on from the run's counter.
    EXPECT_EQ(addRecord({2024, 3, 9}), "20240309_0001");
    EXPECT_EQ(addRecord({2024, 3, 9}), "20240309_0006");
    // Newest first.
    data->openPrintRecords(kBank, kBill);
    EXPECT_EQ(data->printRecords.text("打印序号"), "20240309_0006");
    // Reopening puts the newest record first. This template has four records, because the planted
    // row belongs to another template.
    EXPECT_EQ(recordPosition, "1/4");
}

TEST_P(OfficeDataTest, ASerialIsNeverGivenTwice)
{
    // Records of an earlier date exist up to 0005; a later date's greatest is 0002.
    for (const char *s : {"20240305_0001", "20240305_0002", "20240305_0003", "20240305_0004", "20240305_0005",
                          "20240310_0002"})
        putRecord(s);
    restart();
    // The next serial of 2024-03-05 follows that date's own greatest, 0005, and not the 0002 of
    // the later date. A total of 7 distinct serials means the new serial repeated none of the 6
    // planted ones.
    EXPECT_EQ(addRecord({2024, 3, 5}), "20240305_0006");
    EXPECT_EQ(data->database.scalar("select count(distinct 打印序号) from 打印数据").toInt(), 7);
}

TEST_P(OfficeDataTest, AGivenSerialStaysAndAnEmptiedOneIsRenewed)
{
    // A serial given by hand is kept even though its date part does not match the record's date.
    EXPECT_EQ(addRecord({2024, 3, 5}, "20000101_0042"), "20000101_0042");
    addRecord({2024, 3, 5});
    Dataset &ds = data->printRecords;
    const QString first = ds.text("打印序号");
    ds.edit();
    ds.setValue("打印序号", "");
    // Emptying the serial of a stored record makes post generate a new 13-character serial.
    ds.post();
    EXPECT_NE(ds.text("打印序号"), first);
    EXPECT_EQ(ds.text("打印序号").size(), 13);
}

TEST_P(OfficeDataTest, NoSerialWhenTheGreatestFoundIsMalformed)
{
    putRecord("手写的序号"); // sorts after every date
    Dataset &ds = data->printRecords;
    ds.append();
    // When the greatest serial found cannot be parsed, no serial is generated. The post is refused
    // and the record stays in Insert.
    EXPECT_THROW(ds.post(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"打印序号不能为空！"});
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
}

// Four digits count a day's bills: a fifth made a serial the server's
// column refuses (and so every bill of an earlier date failed once a later
// date held _9999), and one the file stores but that sorts before _9999, so
// the next run gave that number again and failed on the unique index. A bill
// of a date whose serials are used up is refused, as typed; other dates, and
// a run whose counter went that far, go on below the last counter.
TEST_P(OfficeDataTest, NoSerialPastTheLastCounterOfADay)
{
    const QString usedUp = "2024-03-05的打印序号已用完（每天最多9999张），这张票据没有保存。";
    struct Case {
        const char *name;
        QStringList stored;  // serials in the table before the run
        QStringList before;  // bills posted in the run first: "yyyy-mm-dd"
        QString expected;    // the serial of a bill of 2024-03-05; empty: refused
        bool fileOnly = false; // serials the server's column refuses
    };
    // For 'the run's counter went past', the posting of 2024-03-10 in the run gives 9999. The bill
    // of 2024-03-05 then gets 0004, following its own date's greatest 0003.
    const Case cases[] = {
        {"the date's last counter is given", {"20240305_9998"}, {}, "20240305_9999"},
        {"the date holds the last counter", {"20240305_0001", "20240305_9999"}, {}, ""},
        {"a later date holds the last counter", {"20240305_0041", "20240310_9999"}, {}, "20240305_0042"},
        {"the run's counter went past", {"20240305_0003", "20240310_9998"}, {"2024-03-10"}, "20240305_0004"},
        {"a file that holds a five-digit counter", {"20240305_9999", "20240305_10000"}, {}, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The five-digit serial is 14 characters long, so only the SQLite file can hold it. The
        // case is skipped for the server engine.
        if (c.fileOnly && GetParam() != StoreEngine::SQLite)
            continue;
        // The table is emptied and the module restarted for each case, so the counter comes only
        // from that case's stored serials.
        data->database.execute("delete from 打印数据", {});
        for (const QString &s : c.stored)
            putRecord(s);
        restart();
        for (const QString &d : c.before) {
            const QDate date = QDate::fromString(d, Qt::ISODate);
            addRecord({date.year(), date.month(), date.day()});
        }
        prompter.shown.clear();
        screenDate = {2024, 3, 5};
        Dataset &ds = data->printRecords;
        ds.append();
        ds.setValue("收款人全称", QStringLiteral("甲公司"));
        if (!c.expected.isEmpty()) {
            ds.post();
            EXPECT_EQ(ds.text("打印序号"), c.expected);
            EXPECT_EQ(prompter.texts("notice"), QStringList());
            continue;
        }
        // A refused bill keeps the typed payee and gets no serial. After cancel, the table holds
        // exactly the stored rows.
        EXPECT_THROW(ds.post(), Abort);
        EXPECT_EQ(prompter.texts("notice"), QStringList{usedUp});
        EXPECT_EQ(ds.state(), Dataset::State::Insert);
        EXPECT_EQ(ds.text("收款人全称"), QStringLiteral("甲公司"));
        EXPECT_EQ(ds.text("打印序号"), QString());
        ds.cancel();
        EXPECT_EQ(data->database.scalar("select count(*) from 打印数据").toInt(), c.stored.size());
    }
}

// A refused post shows its reason with no write open: another desk saves
// while the notice waits for the operator (on one SQLite file it waited for
// the write lock and gave up after five seconds).
TEST_P(OfficeDataTest, ARefusalIsShownWithNoWriteOpen)
{
    ScriptedPrompter otherPrompter;
    // A second module on the same app folder stands for another workstation. Its date differs, so
    // its rows can be counted apart.
    OfficeData otherDesk(otherPrompter);
    otherDesk.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
    otherDesk.mainWindow.dateOnScreen = [] { return OfficeData::ScreenDate{2024, 3, 6}; };
    otherDesk.connectDatabase(dir.appDir());
    otherDesk.openPrintRecords(kBank, kBill);
    int savedMeanwhile = 0;
    // This callback runs while the refusal notice is shown. It checks that this desk holds no
    // write, then saves a record from the other desk.
    prompter.whileNoticeShown = [&](const QString &) {
        EXPECT_FALSE(data->database.writing());
        otherDesk.printRecords.append();
        // Its own serial: the malformed one planted below would refuse a counted one.
        otherDesk.printRecords.setValue(
            "打印序号", QStringLiteral("20240306_09%1").arg(savedMeanwhile, 2, 10, QLatin1Char('0')));
        otherDesk.printRecords.post();
        ++savedMeanwhile;
    };

    const std::pair<const char *, std::function<void()>> refusals[] = {
        {"打印日期格式错误！", [this] { data->printRecords.setValue("年月日", "2024-02-30"); }},
        {"打印序号不能为空！", [this] { putRecord("手写的序号"); }},
    };
    for (const auto &[message, prepare] : refusals) {
        SCOPED_TRACE(message);
        prompter.shown.clear();
        data->printRecords.append();
        // Each refusal is prepared after the append, so the record being posted is the one that
        // gets refused.
        prepare();
        EXPECT_THROW(data->printRecords.post(), Abort);
        EXPECT_EQ(prompter.texts("notice"), QStringList{message});
        EXPECT_EQ(data->printRecords.state(), Dataset::State::Insert);
        data->printRecords.cancel();
    }
    // Each refusal showed exactly one notice, so the other desk saved once per notice, and both of
    // its rows were written.
    EXPECT_EQ(savedMeanwhile, 2);
    EXPECT_EQ(otherDesk.database.scalar("select count(*) from 打印数据 where 年月日 = '2024-03-06'").toInt(), 2);
}

TEST_P(OfficeDataTest, TemplateNamesWithQuotesOpenTheirRecords)
{
    // The quote in the bank name must survive the query that selects the template's records.
    const QString bank = "O'Bank";
    QStringList fields;
    data->mainWindow.printFieldsChanged = [&](const QStringList &f) { fields = f; };
    data->mainWindow.selectedBill = [&] { return std::optional<OfficeData::SelectedBill>({bank, kBill}); };
    data->openPrintRecords(bank, kBill);
    addRecord({2024, 3, 5});
    data->openPrintRecords(bank, kBill);
    EXPECT_EQ(data->printRecords.recordCount(), 1);
    EXPECT_EQ(data->printRecords.text("银行名称"), bank);
    // Opening the template reports the field list through printFieldsChanged. That list must equal
    // the dataset's own field names.
    EXPECT_EQ(fields, data->printRecords.fieldNames());
}

TEST_P(OfficeDataTest, AttachedRowsKeepTheRecordsAmountAndCount)
{
    Dataset &ds = data->printRecords;
    Dataset &rows = data->attachedRows;
    // No print record yet.
    EXPECT_THROW(rows.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"无主表数据！"});

    // A record being inserted is posted first, then owns the row.
    ds.append();
    // Adding an attached row while the record is in Insert posts the record first, so the row can
    // take its serial in 打印序号1.
    addAttached(10.1);
    EXPECT_EQ(ds.text("打印序号"), "20240305_0001");
    EXPECT_EQ(rows.text("打印序号1"), "20240305_0001");
    EXPECT_EQ(rows.text("金额1"), "0");
    addAttached(0.2);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // After both rows, the record shows 10.1 + 0.2 = 10.3 and a count of 2, and the record has
    // left Insert.
    EXPECT_EQ(ds.text("金额"), "10.3");
    EXPECT_EQ(ds.text("票据张数1"), "2");
    EXPECT_EQ(attachedPosition, "2/2");

    // Deleting the record is refused while it has attached rows.
    prompter.shown.clear();
    EXPECT_THROW(ds.remove(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"请先删除附加数据！"});

    // Attached rows go one by one, each after a question.
    prompter.answers = {false};
    EXPECT_THROW(rows.remove(), Abort);
    EXPECT_EQ(rows.recordCount(), 2);
    prompter.answers = {true, true};
    rows.remove();
    EXPECT_EQ(ds.text("金额"), "10.1");
    rows.remove();
    EXPECT_EQ(ds.text("金额"), "0");
    EXPECT_EQ(ds.text("票据张数1"), "0");
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前数据记录?", "删除当前数据记录?", "删除当前数据记录?"}));
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    // The zero is stored in the table as well as shown in the dataset.
    EXPECT_EQ(data->database.scalar("select 金额 from 打印数据").toDouble(), 0);
}

// The sum and count the rows give are stored with each row, so whatever comes
// next (another template, a search reopening the records, the end of the
// program) finds them.
TEST_P(OfficeDataTest, TheSumOfAttachedRowsIsStoredWithThem)
{
    // Each of these ways of coming back reads the records afresh, so the sum must already be in
    // the database.
    const std::pair<const char *, std::function<void()>> nexts[] = {
        {"another template and back",
            [this] {
                data->openPrintRecords(kBank, "现金支票");
                data->openPrintRecords(kBank, kBill);
            }},
        {"the records read again", [this] { data->printRecords.refresh(); }},
        {"the end of the program", [this] { restart(); }},
    };
    for (const auto &[what, next] : nexts) {
        SCOPED_TRACE(what);
        addRecord({2024, 3, 5});
        const QString serial = data->printRecords.text("打印序号");
        addAttached(10);
        addAttached(5);
        next();
        // The newest record comes first.
        ASSERT_EQ(data->printRecords.text("打印序号"), serial);
        EXPECT_EQ(data->printRecords.text("金额"), "15");
        EXPECT_EQ(data->printRecords.text("票据张数1"), "2");
        // One row is removed and the program restarted. The stored amount must then be 15 minus
        // that row's amount, with a count of 1.
        const double removed = data->attachedRows.asFloat("金额");
        prompter.answers = {true};
        data->attachedRows.remove();
        restart();
        ASSERT_EQ(data->printRecords.text("打印序号"), serial);
        EXPECT_EQ(data->printRecords.asFloat("金额"), 15 - removed);
        EXPECT_EQ(data->printRecords.text("票据张数1"), "1");
    }
}

TEST_P(OfficeDataTest, ARecordWithoutASerialGetsOneBeforeItsFirstAttachedRow)
{
    // The planted row belongs to this template but has no serial.
    putRecord("", kBill);
    data->openPrintRecords(kBank, kBill);
    // Adding the row gives the record its serial first, so the row is keyed by a real serial and
    // not by an empty one.
    addAttached(7);
    EXPECT_EQ(data->printRecords.text("打印序号"), "20240305_0001");
    EXPECT_EQ(data->attachedRows.text("打印序号1"), "20240305_0001");
    EXPECT_EQ(data->attachedRows.recordCount(), 1);
}

TEST_P(OfficeDataTest, ARecordWithAttachedRowsIsKeptEvenWhenTheyAreNotShown)
{
    addRecord({2024, 3, 5});
    addAttached(5);
    data->printRecords.post();
    // With the rows dataset closed, deleting the record must still be refused.
    data->attachedRows.close();
    EXPECT_THROW(data->printRecords.remove(), Abort);
    EXPECT_EQ(prompter.texts("notice").last(), "请先删除附加数据！");
    EXPECT_EQ(data->printRecords.recordCount(), 1);
}

TEST_P(OfficeDataTest, DeletingARecordAsksFirst)
{
    addRecord({2024, 3, 5});
    addRecord({2024, 3, 5});
    // The first answer declines, and the second confirms the same question.
    prompter.answers = {false, true};
    EXPECT_THROW(data->printRecords.remove(), Abort);
    EXPECT_EQ(data->printRecords.recordCount(), 2);
    data->printRecords.remove();
    EXPECT_EQ(data->printRecords.recordCount(), 1);
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前打印记录?", "删除当前打印记录?"}));
}

TEST_P(OfficeDataTest, TheEntryDialogOpensOnceForRowsItAddsItself)
{
    addRecord({2024, 3, 5});
    int dialogs = 0;
    // The dialog runs on append, and an append made from inside it does not open it again. Only
    // the next append from outside opens it a second time.
    data->mainWindow.editAttachedRow = [&] {
        ++dialogs;
        data->attachedRows.setValue("付款人名称", "甲");
        data->attachedRows.post();
        data->attachedRows.append(); // a further row from inside the dialog
        data->attachedRows.setValue("付款人名称", "乙");
        data->attachedRows.post();
    };
    data->attachedRows.append();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(data->attachedRows.recordCount(), 2);
    data->attachedRows.append();
    EXPECT_EQ(dialogs, 2);
}

TEST_P(OfficeDataTest, MovingShowsThePositionAndFillsTheBill)
{
    for (int i = 0; i < 3; ++i)
        addRecord({2024, 3, 5});
    data->openPrintRecords(kBank, kBill);
    // fills is reset after the open, so only the two moves are counted. Three records opened
    // newest first start at 1/3 and end at 3/3.
    fills = 0;
    data->printRecords.next();
    data->printRecords.next();
    EXPECT_EQ(recordPosition, "3/3");
    EXPECT_EQ(fills, 2);
}

TEST_P(OfficeDataTest, TheFirstBillShownHasItsAttachedRows)
{
    addRecord({2024, 3, 5});
    addAttached(12.5);
    addAttached(7.5);
    QStringList seen; // what the bill's fill finds of the attached rows
    // The fill runs during openPrintRecords. It must already find the attached rows open at row 1
    // of 2. The recNo guard avoids reading a field when no row is current.
    data->mainWindow.fillBill = [this, &seen] {
        const Dataset &rows = data->attachedRows;
        seen << QStringLiteral("open %1, %2/%3, %4")
                    .arg(rows.isOpen())
                    .arg(rows.recNo())
                    .arg(rows.isOpen() ? rows.recordCount() : 0)
                    .arg(rows.isOpen() && rows.recNo() > 0 ? rows.text("金额") : QString());
    };
    data->openPrintRecords(kBank, kBill);
    // The callback is cleared so that nothing after the open appends to seen.
    data->mainWindow.fillBill = {};
    EXPECT_EQ(seen, QStringList{"open 1, 1/2, 12.5"});
    EXPECT_EQ(recordPosition, "1/1");
}

TEST_P(OfficeDataTest, ImportedRecordsCountAsOneBill)
{
    data->attachImportRules();
    Dataset &imp = data->importTable;
    imp.setCommandText("select * from 打印数据");
    imp.open();
    // Under the import rules, a new record starts with the four count fields at 1, while 数1, 数8
    // and 金额 start at 0.
    imp.append();
    for (const char *one : {"票据张数1", "票据张数2", "本行票据", "其他票据"})
        EXPECT_EQ(imp.text(one), "1") << one;
    for (const char *zero : {"数1", "数8", "金额"})
        EXPECT_EQ(imp.text(zero), "0") << zero;
    imp.setValue("票据张数2", "");
    imp.post();
    // A count left empty is stored as 0, and the imported record gets a serial like any posted
    // record.
    EXPECT_EQ(imp.text("票据张数2"), "0");
    EXPECT_EQ(imp.text("打印序号"), "20240305_0001");

    billSelected = false;
    EXPECT_THROW(imp.append(), Abort);
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
}

TEST_P(OfficeDataTest, AccountsAreDeletedOnlyOnYes)
{
    data->database.execute("insert into 收款人帐户信息 (收款人全称) values ('甲公司')", {});
    data->database.execute("insert into 汇款人帐户信息 (汇出公司名称) values ('乙公司')", {});
    data->openPayeeAccounts();
    data->openRemitterAccounts();
    // The answers are consumed in order: each account table declines one removal, then accepts the
    // next.
    prompter.answers = {false, true, false, true};
    EXPECT_THROW(data->payeeAccounts.remove(), Abort);
    data->payeeAccounts.remove();
    EXPECT_THROW(data->remitterAccounts.remove(), Abort);
    data->remitterAccounts.remove();
    EXPECT_EQ(prompter.texts("ask"), (QStringList{"删除当前收款人帐户信息记录?", "删除当前收款人帐户信息记录?",
                                                  "删除当前汇款人帐户信息记录?", "删除当前汇款人帐户信息记录?"}));
    EXPECT_TRUE(data->payeeAccounts.isEmpty());
    EXPECT_TRUE(data->remitterAccounts.isEmpty());
}

TEST_P(OfficeDataTest, DictionaryValuesPerFieldName)
{
    // The shipped database already holds two currency values.
    EXPECT_EQ(data->dictionaryValues("币种"), (QStringList{"￥", "$"}));
    // The quote in the field name must survive the chooser's filter. A new choice takes that field
    // name.
    data->openValueChooser("用途'");
    EXPECT_TRUE(data->valueChoices.isEmpty());
    data->valueChoices.append();
    EXPECT_EQ(data->valueChoices.text("字段名称"), "用途'");
    data->valueChoices.setValue("字典内容", "房租");
    data->valueChoices.post();
    EXPECT_EQ(data->dictionaryValues("用途'"), QStringList{"房租"});
    // A new row of the full dictionary starts with 币种 as its field name.
    data->dictionary.append();
    EXPECT_EQ(data->dictionary.text("字段名称"), "币种");
}

TEST_P(OfficeDataTest, ReconnectingAfterTheFileWasReplaced)
{
    addRecord({2024, 3, 5});
    data->disconnectDatabase();
    EXPECT_FALSE(data->printRecords.isOpen());
    // Disconnecting closes the datasets, and opening records fails with a DatabaseError until
    // reconnectDatabase is called.
    EXPECT_THROW(data->openPrintRecords(kBank, kBill), store::DatabaseError);
    data->reconnectDatabase();
    data->openPrintRecords(kBank, kBill);
    EXPECT_EQ(data->printRecords.recordCount(), 1);
}
