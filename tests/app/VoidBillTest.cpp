// Who printed a bill, and spoiled bills voided through the main window, on
// both engines: the reason asked, the record kept and marked, the totals
// without it, printing and changes refused, "作废并重打" giving a new bill;
// and a database made before these columns getting them at start.
#include "app/EngineAppRun.h"
#include "app/OperatorLogin.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "editor/ItemEdit.h"
#include "filling/BillBinding.h"
#include "store/PrintHistory.h"
#include "store/StoreError.h"
#include "support/ProgramsAtOnce.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"

#include <QAction>
#include <QCheckBox>
#include <QBrush>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

namespace history = store::history;

// The row of the print records as stored.
struct StoredBill {
    QString serial, payee, date, operatorName, printedAt, voidedAt, reason, voidOperator;
    double amount = 0;
    int printCount = -1; // -1: empty
    bool voided = false;
};

StoredBill storedBill(store::Database &db, const QString &serial)
{
    StoredBill b;
    auto text = [&](const char *column) {
        return db.scalar(QStringLiteral("select %1 from 打印数据 where 打印序号 = ?").arg(QString::fromUtf8(column)),
                         {serial})
            .toString();
    };
    b.serial = text("打印序号");
    b.payee = text("收款人全称");
    b.date = text("年月日");
    b.amount = text("金额").toDouble();
    b.operatorName = text("操作员");
    b.printedAt = text("打印时间");
    b.voidedAt = text("作废时间");
    b.reason = text("作废原因");
    b.voidOperator = text("作废操作员");
    const QVariant count
        = db.scalar(QStringLiteral("select 打印次数 from 打印数据 where 打印序号 = ?"), {serial});
    b.printCount = count.isNull() ? -1 : count.toInt();
    const QVariant voided = db.scalar(QStringLiteral("select 作废 from 打印数据 where 打印序号 = ?"), {serial});
    b.voided = !voided.isNull() && voided.toBool();
    return b;
}

const QRegularExpression TimeForm(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

// The reason dialog as the clerk answers it: a reason chosen or typed and
// "确定", or "取消" (no reason given).
std::function<int(QDialog &)> giveReason(const QString &reason)
{
    return [reason](QDialog &d) {
        if (d.objectName() != QLatin1String("voidReasonDialog"))
            return int(QDialog::Rejected);
        auto *box = d.findChild<QComboBox *>(QStringLiteral("voidReasonBox"));
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("voidOkButton"));
        box->setCurrentIndex(-1);
        box->setEditText(reason);
        if (!ok->isEnabled())
            return int(QDialog::Rejected); // "确定" stays off without a reason
        ok->click();
        return d.result();
    };
}

class VoidBill : public EngineAppRun {
protected:
    void SetUp() override
    {
        EngineAppRun::SetUp();
        if (IsSkipped())
            return;
        // The sample bill on its own paper: no printer dialog.
        w->command(QStringLiteral("自动设置打印机"))->trigger();
        prompter.shown.clear();
    }

    QString currentSerial() const { return data.printRecords.text(QStringLiteral("打印序号")); }
    // Moves the records to the bill of that serial, as a click in the grid does.
    void showBill(const QString &serial)
    {
        for (int i = 1; i <= data.printRecords.recordCount(); ++i) {
            data.printRecords.moveTo(i);
            if (currentSerial() == serial)
                return;
        }
        FAIL() << "no record " << serial.toStdString();
    }
    // Types, prints and returns the serial of a new bill.
    QString printNewBill(const QString &payeeName, const QString &amount)
    {
        typeBill(payeeName, amount);
        w->printButton->click();
        return currentSerial();
    }
    void voidShown(const QString &reason, bool yes, const char *command = "作废票据")
    {
        prompter.dialogs.push_back(giveReason(reason));
        if (!reason.isEmpty()) // without a reason nothing is asked
            prompter.answers.push_back(yes);
        w->command(QString::fromUtf8(command))->trigger();
    }
    QLabel *voidMark() const { return w->findChild<QLabel *>(QStringLiteral("voidMark")); }
    int rowOf(const QString &serial) const
    {
        const int field = data.printRecords.fieldIndex(QStringLiteral("打印序号"));
        for (int row = 0; row < data.printRecords.rowCount(); ++row)
            if (data.printRecords.textAt(row, field) == serial)
                return row;
        return -1;
    }
    void runDateRangeFromLastYear()
    {
        w->fromYearBox->stepBy(-1);
        w->fromYearBox->stepBy(1);
    }
};
ZP_STORE_ENGINES(VoidBill);

TEST_P(VoidBill, PrintingRecordsTheOperatorTheTimeAndTheCount)
{
    // Saved, not printed: nobody printed it yet.
    typeBill(QStringLiteral("甲公司"), QStringLiteral("100"));
    w->saveButton->click();
    const QString saved = currentSerial();
    StoredBill b = storedBill(data.database, saved);
    EXPECT_EQ(b.printCount, 0);
    EXPECT_TRUE(b.printedAt.isEmpty());
    EXPECT_TRUE(b.operatorName.isEmpty());

    // Printed twice: the operator logged in, the last time, two prints.
    w->printButton->click();
    ASSERT_EQ(currentSerial(), saved);
    b = storedBill(data.database, saved);
    EXPECT_EQ(b.printCount, 1);
    EXPECT_EQ(b.operatorName, login::DefaultOperator);
    EXPECT_TRUE(TimeForm.match(b.printedAt).hasMatch()) << b.printedAt.toStdString();
    w->printButton->click();
    EXPECT_EQ(storedBill(data.database, saved).printCount, 2);

    // A new bill printed at once is stored printed once.
    const QString printed = printNewBill(QStringLiteral("乙公司"), QStringLiteral("20"));
    ASSERT_NE(printed, saved);
    EXPECT_EQ(storedBill(data.database, printed).printCount, 1);

    // "打印全部" prints each listed bill once more.
    w->command(QStringLiteral("打印全部"))->trigger();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(storedBill(data.database, saved).printCount, 3);
    EXPECT_EQ(storedBill(data.database, printed).printCount, 2);
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 2);
}

TEST_P(VoidBill, AVoidedBillKeepsItsRecordAndIsLeftOutOfTotalsPrintingAndChanges)
{
    const QString spoiled = printNewBill(QStringLiteral("甲公司"), QStringLiteral("100"));
    const QString good = printNewBill(QStringLiteral("乙公司"), QStringLiteral("20"));
    showBill(spoiled);
    const StoredBill before = storedBill(data.database, spoiled);

    // Cancelled, no reason, or "否": nothing changes.
    prompter.shown.clear();
    w->command(QStringLiteral("作废票据"))->trigger(); // no script: the dialog is cancelled
    voidShown(QString(), true);
    voidShown(QStringLiteral("卡纸"), false);
    EXPECT_EQ(prompter.texts("dialog"), QStringList(3, QStringLiteral("voidReasonDialog")));
    ASSERT_EQ(prompter.texts("ask").size(), 1);
    EXPECT_TRUE(prompter.texts("ask")[0].contains(spoiled));
    EXPECT_FALSE(storedBill(data.database, spoiled).voided);
    EXPECT_TRUE(prompter.answers.empty());

    // Voided: every value kept, the mark, the time, the reason, the operator.
    voidShown(QStringLiteral("卡纸"), true);
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    const StoredBill after = storedBill(data.database, spoiled);
    EXPECT_TRUE(after.voided);
    EXPECT_EQ(after.reason, QStringLiteral("卡纸"));
    EXPECT_EQ(after.voidOperator, login::DefaultOperator);
    EXPECT_TRUE(TimeForm.match(after.voidedAt).hasMatch()) << after.voidedAt.toStdString();
    EXPECT_EQ(after.serial, before.serial);
    EXPECT_EQ(after.payee, before.payee);
    EXPECT_EQ(after.amount, 100.0);
    EXPECT_EQ(after.printCount, 1);
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 2);

    // Marked on the bill and in the grid; the other bill is not.
    ASSERT_NE(voidMark(), nullptr);
    EXPECT_TRUE(voidMark()->isVisibleTo(w));
    EXPECT_EQ(voidMark()->text(), QStringLiteral("已作废"));
    views::DatasetModel *model = w->recordGrid->datasetModel();
    const QModelIndex voidedCell = model->index(rowOf(spoiled), 0), goodCell = model->index(rowOf(good), 0);
    EXPECT_TRUE(model->data(voidedCell, Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(model->data(voidedCell, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    EXPECT_FALSE(model->data(goodCell, Qt::FontRole).isValid());
    showBill(good);
    EXPECT_FALSE(voidMark()->isVisibleTo(w));
    showBill(spoiled);
    EXPECT_TRUE(voidMark()->isVisibleTo(w));

    // Printed, voided again, changed on the bill or in the record: refused, each with a notice.
    struct Refused {
        const char *what;
        std::function<void()> act;
        const char *words;
    };
    const Refused refusals[] = {
        {"打印", [&] { w->printButton->click(); }, "不能打印"},
        {"打印当前单据", [&] { w->command(QStringLiteral("打印当前单据"))->trigger(); }, "不能打印"},
        {"作废票据", [&] { w->command(QStringLiteral("作废票据"))->trigger(); }, "不能再次作废"},
        {"作废并重打", [&] { w->command(QStringLiteral("作废并重打"))->trigger(); }, "不能再次作废"},
        {"保存",
         [&] {
             payee(QStringLiteral("收款人全称"))->setText(QStringLiteral("丙公司"));
             w->saveButton->click();
         },
         "不能修改"},
        {"记录",
         [&] {
             data.printRecords.edit();
             data.printRecords.setValue(QStringLiteral("作废"), false);
             data.printRecords.setValue(QStringLiteral("用途"), QStringLiteral("改过"));
             EXPECT_THROW(data.printRecords.post(), store::Abort);
             data.printRecords.cancel();
         },
         "不能修改"},
        {"附加数据", [&] { EXPECT_THROW(data.attachedRows.append(), store::Abort); }, "附加数据不能修改"},
    };
    for (const Refused &r : refusals) {
        SCOPED_TRACE(r.what);
        prompter.shown.clear();
        r.act();
        EXPECT_TRUE(prompter.texts("dialog").isEmpty());
        ASSERT_EQ(prompter.texts("notice").size(), 1) << prompter.all().join('|').toStdString();
        EXPECT_TRUE(prompter.texts("notice")[0].contains(QString::fromUtf8(r.words)))
            << prompter.texts("notice")[0].toStdString();
        EXPECT_TRUE(prompter.texts("notice")[0].contains(QStringLiteral("卡纸")));
        const StoredBill now = storedBill(data.database, spoiled);
        EXPECT_TRUE(now.voided);
        EXPECT_EQ(now.payee, QStringLiteral("甲公司"));
        EXPECT_EQ(now.printCount, 1);
    }
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 2);
    EXPECT_EQ(data.database.scalar("select count(*) from 附表").toInt(), 0);

    // "打印全部" prints the bills not voided only, whichever is shown.
    showBill(good);
    showBill(spoiled);
    prompter.shown.clear();
    w->command(QStringLiteral("打印全部"))->trigger();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(storedBill(data.database, spoiled).printCount, 1);
    EXPECT_EQ(storedBill(data.database, good).printCount, 2);

    // Listed and counted, left out of every total.
    runDateRangeFromLastYear();
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("金额汇总：20.00￥"));
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->queryButton->click(); // the single condition, empty: every bill of the type
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("金额汇总：20.00￥"));
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->command(QStringLiteral("综合查询"))->trigger();
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("金额汇总：20.00￥"));

    // Hidden from the lists when the clerk asks so, at once for the date range.
    auto *hide = w->findChild<QCheckBox *>(QStringLiteral("hideVoidedBox"));
    ASSERT_NE(hide, nullptr);
    w->fromYearBox->stepBy(-1);
    hide->setChecked(true);
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(currentSerial(), good);
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("金额汇总：20.00￥"));
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->queryButton->click();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->command(QStringLiteral("综合查询"))->trigger();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    hide->setChecked(false);
    EXPECT_EQ(data.printRecords.recordCount(), 2);
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();

    // Deleting a printed bill: the question recommends voiding it; one never
    // printed gets the plain question.
    typeBill(QStringLiteral("丁公司"), QStringLiteral("5"));
    w->saveButton->click();
    const QString unprinted = currentSerial();
    for (const QString &serial : {good, unprinted}) {
        showBill(serial);
        prompter.shown.clear();
        EXPECT_THROW(data.printRecords.remove(), store::Abort); // answered "否"
        EXPECT_EQ(storedBill(data.database, serial).serial, serial);
        ASSERT_EQ(prompter.texts("ask").size(), 1);
        if (serial == good)
            EXPECT_TRUE(prompter.texts("ask")[0].contains(QStringLiteral("作废票据")));
        else
            EXPECT_EQ(prompter.texts("ask")[0], QStringLiteral("删除当前打印记录?"));
    }
}

TEST_P(VoidBill, VoidAndPrintAgainGivesANewBillWithTheSameValues)
{
    const QString spoiled = printNewBill(QStringLiteral("甲公司"), QStringLiteral("1200.5"));
    const StoredBill first = storedBill(data.database, spoiled);
    w->pages->setCurrentIndex(1); // voided from the list, as a clerk does
    // A reason of its own, typed.
    voidShown(QStringLiteral("墨粉不足，字迹不清"), true, "作废并重打");
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(storedBill(data.database, spoiled).voided);
    EXPECT_EQ(storedBill(data.database, spoiled).reason, QStringLiteral("墨粉不足，字迹不清"));
    // The bill is a new one with the values of the voided one, shown.
    EXPECT_EQ(w->pages->currentIndex(), 0);
    EXPECT_FALSE(voidMark()->isVisibleTo(w));
    EXPECT_EQ(payee(QStringLiteral("收款人全称"))->text(), QStringLiteral("甲公司"));
    EXPECT_EQ(payee(QStringLiteral("金额"))->text(), QStringLiteral("1,200.50"));
    // Not yet stored: closing the window would ask first.
    EXPECT_TRUE(w->binding().billTyped());

    prompter.shown.clear();
    w->printButton->click();
    EXPECT_TRUE(prompter.texts("notice").isEmpty()) << prompter.all().join('|').toStdString();
    const QString again = currentSerial();
    EXPECT_NE(again, spoiled);
    const StoredBill reprinted = storedBill(data.database, again);
    EXPECT_FALSE(reprinted.voided);
    EXPECT_EQ(reprinted.payee, QStringLiteral("甲公司"));
    EXPECT_EQ(reprinted.amount, 1200.5);
    EXPECT_EQ(reprinted.date, first.date);
    EXPECT_EQ(reprinted.printCount, 1);
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据").toInt(), 2);
    runDateRangeFromLastYear();
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("金额汇总：1200.50￥"));
}

// A database made before the print history columns: its records as they were.
class OlderDatabase : public ::testing::TestWithParam<StoreEngine>, public AppRun {
protected:
    ServerRestart restart{GetParam()};
};
ZP_STORE_ENGINES(OlderDatabase);

// The shipped schema as it was before the print history columns.
QByteArray schemaBeforeHistory()
{
    QFile f(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString s = QString::fromUtf8(f.readAll());
    const qsizetype from = s.indexOf(QStringLiteral("税限日 VARCHAR(2),"));
    const qsizetype to = s.indexOf(QStringLiteral(");"), from);
    EXPECT_GT(from, 0);
    s.replace(from, to - from, QStringLiteral("税限日 VARCHAR(2)\n"));
    EXPECT_FALSE(s.contains(QStringLiteral("作废")));
    return s.toUtf8();
}

TEST_P(OlderDatabase, GetsTheColumnsAtStartAndKeepsItsRecords)
{
    ZP_REQUIRE_ENGINE();
    useEngine(dir, GetParam());
    dir.write("data/older.sql", schemaBeforeHistory());
    const QString serial = QDate::currentDate().toString("yyyyMMdd_0001");
    {
        store::Database older;
        if (GetParam() == StoreEngine::SQLite)
            older.openOrCreate(OfficeData::databaseFile(dir.appDir()), dir.path("data/older.sql"));
        else
            older.connectServer(OfficeData::serverConnection(dir.appDir()), dir.path("data/older.sql"));
        ASSERT_FALSE(older.hasColumn("打印数据", "作废"));
        // A record of the bill type the program opens at start.
        older.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称, 用途)"
                      " values (?, ?, ?, ?, ?, ?, ?)",
                      {serial, QDate::currentDate().toString("yyyy-MM-dd"), 300.25, "新版支票", "转账支票",
                       "老客户", "货款"});
    }
    MainWindow &w = start();
    EXPECT_TRUE(prompter.texts("message").isEmpty()) << prompter.all().join('|').toStdString();
    auto expectColumnsAndRecord = [&](bool voided) {
        for (const QString &column : {history::OperatorField, history::PrintedAtField, history::PrintCountField,
                                      history::VoidField, history::VoidedAtField, history::VoidReasonField,
                                      history::VoidOperatorField})
            EXPECT_TRUE(data.database.hasColumn("打印数据", column)) << column.toStdString();
        const StoredBill kept = storedBill(data.database, serial);
        EXPECT_EQ(kept.payee, QStringLiteral("老客户"));
        EXPECT_EQ(kept.amount, 300.25);
        EXPECT_EQ(data.database.scalar("select 用途 from 打印数据").toString(), QStringLiteral("货款"));
        EXPECT_EQ(kept.printCount, -1);
        EXPECT_EQ(kept.voided, voided);
    };
    expectColumnsAndRecord(false);

    // The old record, shown at start, can be voided at once.
    ASSERT_TRUE(data.printRecords.hasField(history::VoidField));
    ASSERT_EQ(data.printRecords.text("打印序号"), serial);
    prompter.dialogs.push_back(giveReason(QStringLiteral("票据损坏")));
    prompter.answers.push_back(true);
    w.command(QStringLiteral("作废票据"))->trigger();
    EXPECT_EQ(storedBill(data.database, serial).reason, QStringLiteral("票据损坏"))
        << prompter.all().join('|').toStdString();

    // The next start finds the columns there and changes nothing.
    history::addMissingColumns(data.database);
    expectColumnsAndRecord(true);
}

// Two programs started at one moment on a database made before the print
// history columns, each in a process of its own (this test program again,
// running only HistoryColumnsAtStart.OneProgram): both start, and the columns
// are there once.
constexpr const char *kRaceFolder = "ZP_HISTORY_RACE_FOLDER";

TEST(HistoryColumnsAtStart, OneProgram)
{
    const QString folder = qEnvironmentVariable(kRaceFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "one of the programs OlderDatabase.TwoProgramsStartingTogetherAddTheColumnsOnce starts";
    const AppDir appDir(folder);
    waitToGo(appDir.path("go"));
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    try {
        data.connectDatabase(appDir); // as the window starts
        history::addMissingColumns(data.database);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

TEST_P(OlderDatabase, TwoProgramsStartingTogetherAddTheColumnsOnce)
{
    ZP_REQUIRE_ENGINE();
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        TestAppDir folder;
        useEngine(folder, GetParam());
        folder.write("data/older.sql", schemaBeforeHistory());
        {
            store::Database older;
            if (GetParam() == StoreEngine::SQLite)
                older.openOrCreate(OfficeData::databaseFile(folder.appDir()), folder.path("data/older.sql"));
            else
                older.connectServer(OfficeData::serverConnection(folder.appDir()), folder.path("data/older.sql"));
            older.execute("insert into 打印数据 (打印序号, 年月日, 金额, 收款人全称) values (?, ?, ?, ?)",
                          {"20261213_0001", "2026-12-13", 300.25, "老客户"});
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kRaceFolder, folder.appDir().root());
        ProgramsAtOnce(2, "HistoryColumnsAtStart.OneProgram", env).goAndFinish(folder.path("go"));
        store::Database db;
        if (GetParam() == StoreEngine::SQLite)
            db.open(OfficeData::databaseFile(folder.appDir()));
        else
            db.connectServer(OfficeData::serverConnection(folder.appDir()), folder.path("data/older.sql"));
        const QStringList columns = db.columnNames("打印数据");
        for (const QString &column : {history::OperatorField, history::PrintedAtField, history::PrintCountField,
                                      history::VoidField, history::VoidedAtField, history::VoidReasonField,
                                      history::VoidOperatorField})
            EXPECT_EQ(columns.count(column), 1) << column.toStdString();
        EXPECT_EQ(db.scalar("select 收款人全称 from 打印数据").toString(), QStringLiteral("老客户"));
    }
}

} // namespace

namespace {

// A backup made before the print history columns, restored: the file gets
// them as a database does at start (restore replaces the SQLite file only).
struct OlderBackup : ::testing::Test, AppRun {};

TEST_F(OlderBackup, RestoredGetsTheColumnsAndKeepsItsRecords)
{
    MainWindow &w = start();
    const QString bank = w.templateTree->currentItem()->parent()->text(0);
    const QString bill = w.templateTree->currentItem()->text(0);
    dir.write("data/older.sql", schemaBeforeHistory());
    const QString serial = QDate::currentDate().toString("yyyyMMdd_0001");
    {
        store::Database older;
        older.openOrCreate(dir.path("older.db"), dir.path("data/older.sql"));
        older.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称)"
                      " values (?, ?, ?, ?, ?, ?)",
                      {serial, QDate::currentDate().toString("yyyy-MM-dd"), 42.0, bank, bill, "旧备份公司"});
    }
    prompter.shown.clear();
    prompter.answers = {true};
    prompter.fileNames = {dir.path("older.db")};
    w.command("恢复数据库文件")->trigger();
    ASSERT_EQ(prompter.texts("message").size(), 1) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(prompter.texts("message")[0].startsWith("数据已经恢复。"));
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(data.database.hasColumn("打印数据", history::VoidField));
    ASSERT_TRUE(data.printRecords.hasField(history::VoidField));
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(storedBill(data.database, serial).payee, QStringLiteral("旧备份公司"));
    EXPECT_EQ(storedBill(data.database, serial).printCount, -1);
}

} // namespace
