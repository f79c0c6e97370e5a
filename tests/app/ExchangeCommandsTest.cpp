/*
 * Runs the program's Excel import and export commands end to end, once on each storage engine.
 * Import tests build a workbook with writeBook, then runImport queues the file name and a dialog
 * script on the scripted prompter and triggers the menu command. The script copies what the import
 * dialog showed into fixture fields, pairs each sheet column with a target number, clicks import
 * and keeps the progress text. Export tests seed the print-record table with addRecord, queue a
 * file name and read the written workbook back. Results are checked through the prompter's
 * recorded messages and direct SQL on the database.
 */
#include "app/AppRun.h"
#include "store/StoreEngines.h"
#include "app/PanelStatusBar.h"
#include "exchange/ExcelImportDialog.h"
#include "exchange/ExportCommand.h"
#include "exchange/Workbook.h"
#include "filling/GridColumns.h"
#include "views/DatasetGrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using exchange::ExcelImportDialog;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// Writes the column names as the header row of a sheet named "数据", then each row as given; finish
// is called before returning so the commands read a complete book.
void writeBook(const QString &path, const QStringList &columns, const Rows &rows)
{
    auto w = exchange::WorkbookWriter::create(path, "数据");
    std::vector<QVariant> header(columns.begin(), columns.end());
    w->addRow(header);
    for (const auto &r : rows)
        w->addRow(r);
    w->finish();
}

// The number the dialog shows before a field, as text; "0" when it is not
// listed or takes no values.
QString numberOf(const ExcelImportDialog &d, const QString &field)
{
    // The number is the field's position in targetFields counted from one, e.g. index 4 gives "5";
    // a field that is missing or not importable gives "0", which the dialog treats as no pairing.
    const auto &targets = d.targetFields();
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].name == field && targets[i].importable)
            return QString::number(i + 1);
    return "0";
}

// bank and bill name the template loaded at start, so seeded records belong to the shown template;
// the remaining fields are overwritten by each runImport.
struct ExchangeCommands : ::testing::TestWithParam<StoreEngine>, AppRun {
    MainWindow *w = nullptr;
    QString bank, bill;
    // What the last import dialog showed.
    QStringList targetNames;
    QString progressText, recordCount, title;
    QSize size;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        ASSERT_EQ(data.database.isServer(), GetParam() == StoreEngine::PostgreSQL);
        // At start the current tree node is a bill, and its parent is the bank node.
        bank = w->templateTree->currentItem()->parent()->text(0);
        bill = w->templateTree->currentItem()->text(0);
        // Start-up prompts are cleared so that each test's message checks see only its own
        // prompts.
        prompter.shown.clear();
    }

    // Runs an import command on a workbook: the first worksheet chosen, each
    // column given its number by `number`, then "导入数据"; `during` runs just
    // before the click.
    void runImport(const QString &command, const QString &file,
                   const std::function<QString(const ExcelImportDialog &, const QString &column)> &number,
                   const std::function<void(ExcelImportDialog &)> &during = {})
    {
        // The queued file name answers the file chooser; the queued function runs when the command
        // shows its dialog and captures number and during by reference, so it has to run before
        // runImport returns.
        prompter.fileNames.push_back(file);
        prompter.dialogs.push_back([&](QDialog &dialog) {
            auto &d = dynamic_cast<ExcelImportDialog &>(dialog);
            title = d.windowTitle();
            size = d.size();
            targetNames.clear();
            for (const auto &t : d.targetFields())
                targetNames << t.name;
            // Choosing the first worksheet fills the sheet and the record count, so both are read
            // after it.
            d.sheetList->setCurrentRow(0);
            recordCount = d.recordCountLabel->text();
            // There is one number edit per column of the chosen sheet, at the same index as
            // sheet().columns.
            for (int k = 0; k < d.numberEdits().size(); ++k)
                d.numberEdits()[k]->setText(number(d, d.sheet().columns[k]));
            if (during)
                during(d);
            d.importButton->click();
            progressText = d.progressLabel->text();
            // The import has already run on the click; returning Rejected just closes the dialog.
            return int(QDialog::Rejected);
        });
        w->command(command)->trigger();
    }
    int count(const QString &table) const
    {
        // The count comes back as a scalar and is converted to int; tables are named only by the
        // tests.
        return data.database.scalar("select count(*) from " + table).toInt();
    }
    // Bank and bill come from the fixture so the records belong to the loaded template; the date
    // is stored as yyyy-MM-dd text.
    void addRecord(const QString &serial, const QDate &date, double amount, const QString &payee)
    {
        // The counts as the rules leave them on a saved record.
        data.database.execute("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称, 票据张数1,"
                                    " 票据张数2, 本行票据, 其他票据, 数1, 数2) values (?, ?, ?, ?, ?, ?, 2, 0, 0, 0, 0, 0)",
                                    {serial, date.toString("yyyy-MM-dd"), amount, bank, bill, payee});
    }
    // Every record of the table as the values of the fields, sorted; only
    // those of one bill date when it is given.
    QList<QStringList> records(const QStringList &fields, const QString &date = {})
    {
        // A separate dataset leaves the program's printRecords cursor and position untouched.
        store::Dataset ds(data.database, "check");
        ds.setCommandText("select * from 打印数据");
        ds.open();
        QList<QStringList> out;
        for (ds.first(); !ds.eof(); ds.next()) {
            // Dates are compared as text, so a given date must be in yyyy-MM-dd form.
            if (!date.isEmpty() && ds.text("年月日") != date)
                continue;
            QStringList r;
            for (const QString &f : fields)
                r << ds.text(f);
            out << r;
        }
        // Sorting makes the comparison independent of the engine's row order.
        std::sort(out.begin(), out.end());
        return out;
    }
};
// Instantiates each TEST_P below for the store engines.
ZP_STORE_ENGINES(ExchangeCommands);

TEST_P(ExchangeCommands, AccountsImportIntoTheirTablesAndTheOpenListShowsThem)
{
    struct Case {
        const char *command;
        QString table;
        store::Dataset *list;
        QString name, account;
    };
    for (const Case &c : {Case{"导入汇款人账户信息", "汇款人帐户信息", &data.remitterAccounts, "汇出公司名称", "汇出账号"},
                          Case{"导入收款人账户信息", "收款人帐户信息", &data.payeeAccounts, "收款人全称", "收款人账号"}}) {
        SCOPED_TRACE(c.command);
        // The list is reopened on the whole table, so its count before and after shows whether the
        // import refreshed the open list.
        c.list->close();
        c.list->setCommandText("select * from " + c.table);
        c.list->open();
        const int before = c.list->recordCount();
        EXPECT_TRUE(w->command(c.command)->isEnabled());
        const QString file = dir.path(c.table + ".xlsx");
        // Column "不要" is given number 0 and is not imported; the account held as a double must be
        // stored as "6222021234567" without a decimal part, and the row with no account still
        // counts, giving 3.
        writeBook(file, {"名称", "不要", "账号"},
                  {{"甲公司", "x", 6222021234567.0}, {"乙公司", "y", "0012"}, {"丙公司", QVariant(), QVariant()}});
        prompter.shown.clear();
        runImport(c.command, file, [&](const ExcelImportDialog &d, const QString &column) {
            return column == "名称" ? numberOf(d, c.name) : column == "账号" ? numberOf(d, c.account) : "0";
        });
        EXPECT_EQ(title, "导入Excel数据文件");
        EXPECT_EQ(size, QSize(696, 439));
        // The dialog lists the table's own columns in the table's order.
        EXPECT_EQ(targetNames, data.database.columnNames(c.table));
        EXPECT_EQ(recordCount, "3");
        EXPECT_EQ(prompter.texts("open"), QStringList{"请选择一个数据库文件"});
        EXPECT_EQ(prompter.texts("message"), QStringList{"共完成3条数据导入完成"});
        EXPECT_EQ(progressText, "已经完成导入数据：3条");
        EXPECT_EQ(c.list->recordCount(), before + 3);
        EXPECT_EQ(data.database
                      .scalar("select " + c.account + " from " + c.table + " where " + c.name + " = ?", {"甲公司"})
                      .toString(),
                  "6222021234567");
        EXPECT_FALSE(data.importTable.isOpen());
    }
}

TEST_P(ExchangeCommands, PrintRecordsNeedABillTypeTakeTheGridFieldsAndSkipABadRow)
{
    QTreeWidgetItem *billNode = w->templateTree->currentItem();
    // With the bank node selected, the command must refuse with one prompt and show nothing else.
    w->templateTree->setCurrentItem(billNode->parent());
    w->command("导入打印信息")->trigger();
    EXPECT_EQ(prompter.all(), QStringList{"请先选择一种票据！"});
    w->templateTree->setCurrentItem(billNode);

    const QString file = dir.path("records.xls");
    // Counting the header as sheet row 1, the impossible date sits on row 3, which is the row the
    // message names.
    writeBook(file, {"日期", "收款人", "用途"},
              {{QDate(2024, 5, 2), "甲公司", "货款"},
               {"2024-02-30", "乙公司", "货款"},
               {"2024-05-03", "丙公司", "服务费"}});
    prompter.shown.clear();
    runImport("导入打印信息", file, [](const ExcelImportDialog &d, const QString &column) {
        return numberOf(d, column == "日期" ? "年月日" : column == "收款人" ? "收款人全称" : "用途");
    });
    // The fields the record grid shows first, in its order (the template's
    // items), then every other field of the table.
    QStringList shown;
    // Targets start with the record grid's fields in grid order.
    for (const gridlayout::Column &c : GridColumns::of(*w->recordGrid).layout())
        shown << c.fieldName;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(targetNames.mid(0, shown.size()), shown);
    // After dropping "序号", the sorted targets must equal the first 120 of all sorted print field
    // names.
    QStringList allFields = w->printFieldNames();
    allFields.removeAll("序号");
    QStringList sortedTargets = targetNames;
    sortedTargets.sort();
    allFields.sort();
    EXPECT_EQ(sortedTargets, allFields.mid(0, 120));
    EXPECT_EQ(prompter.texts("message"),
              QStringList{"共完成2条数据导入完成\r有1条数据没有导入：\r第3行：年月日“2024-02-30”不是正确的日期"});
    EXPECT_EQ(progressText, "已经完成导入数据：2条");
    // The amount defaults to 0, and bank and bill are filled from the loaded template.
    EXPECT_EQ(records({"年月日", "收款人全称", "用途", "金额", "银行名称", "票据名称"}),
              (QList<QStringList>{{"2024-05-02", "甲公司", "货款", "0", bank, bill},
                                  {"2024-05-03", "丙公司", "服务费", "0", bank, bill}}));
    // The rules were the dialog's only.
    EXPECT_FALSE(data.importTable.isOpen());
    EXPECT_FALSE(bool(data.importTable.events.beforePost));
}

TEST_P(ExchangeCommands, RefusalsStoreNothing)
{
    const QString file = dir.path("accounts.xlsx");
    writeBook(file, {"名称", "账号"}, {{"甲公司", "1"}, {"乙公司", "2"}});

    // No worksheet chosen.
    prompter.fileNames.push_back(file);
    // Clicking import before choosing a worksheet must only prompt.
    prompter.dialogs.push_back([](QDialog &d) {
        dynamic_cast<ExcelImportDialog &>(d).importButton->click();
        return int(QDialog::Rejected);
    });
    w->command("导入收款人账户信息")->trigger();
    EXPECT_EQ(prompter.texts("message"), QStringList{"请先选择表文件！"});

    struct Case {
        QStringList numbers;
        QString message;
    };
    // The key column as the table spells it: "ID" on the file, "id" on the server.
    const QString key = data.database.columnNames("收款人帐户信息").value(0);
    ASSERT_EQ(key.toUpper(), "ID");
    // Numbers are indexed by column position: both 0 means nothing paired; an empty number is out
    // of range; pairing "名称" with 1 targets the key column, which the database fills itself.
    for (const Case &c : {Case{{"0", "0"},
                               "导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号"},
                          Case{{"2", ""}, "导入数据项目第2列“账号”的对应号“”不是0或1到18之间的序号。\r没有导入任何数据。"},
                          Case{{"1", "0"}, "导入数据项目第1列“名称”对应的“" + key + "”由数据库自己填写，不能导入。\r没有导入任何数据。"}}) {
        prompter.shown.clear();
        runImport("导入收款人账户信息", file,
                  [&](const ExcelImportDialog &d, const QString &column) { return c.numbers[d.sheet().columns.indexOf(column)]; });
        EXPECT_EQ(prompter.texts("message"), QStringList{c.message});
    }
    // None of the refusals stored a row.
    EXPECT_EQ(count("收款人帐户信息"), 0);

    // A file that is no workbook: said, and no dialog.
    dir.write("not.xls", "plain text, not a workbook");
    prompter.shown.clear();
    prompter.fileNames.push_back(dir.path("not.xls"));
    w->command("导入汇款人账户信息")->trigger();
    // A file that is not a workbook gives one message and never opens the import dialog.
    EXPECT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("dialog").isEmpty());

    // The file chooser cancelled: nothing more.
    prompter.shown.clear();
    // With no file name queued, the chooser counts as cancelled and only its title appears.
    w->command("导入汇款人账户信息")->trigger();
    EXPECT_EQ(prompter.all(), QStringList{"请选择一个数据库文件"});
}

TEST_P(ExchangeCommands, CancelInTheProgressWindowKeepsNothing)
{
    const QString file = dir.path("many.xlsx");
    Rows rows;
    // 600 rows keep the import running until the queued cancel fires.
    for (int i = 0; i < 600; ++i)
        rows.push_back({QString("公司%1").arg(i)});
    writeBook(file, {"名称"}, rows);
    runImport(
        "导入汇款人账户信息", file, [](const ExcelImportDialog &d, const QString &) { return numberOf(d, "汇出公司名称"); },
        [](ExcelImportDialog &d) {
            // Pressed as soon as the window lets events through.
            QTimer::singleShot(0, &d, [&d] {
                auto *progress = d.findChild<QProgressDialog *>("ImportProgress");
                ASSERT_NE(progress, nullptr);
                progress->cancel();
            });
        });
    EXPECT_EQ(prompter.texts("message"), QStringList{"导入已取消，没有导入任何数据。"});
    EXPECT_EQ(count("汇款人帐户信息"), 0);
}

TEST_P(ExchangeCommands, AWideWorksheetGetsLinesForItsFirst120Columns)
{
    QStringList columns;
    std::vector<QVariant> row;
    // 130 columns, of which the dialog gives number lines only to the first 120; column 120 is
    // paired with "税号", so that field stores "120" and the name stays null.
    for (int i = 1; i <= 130; ++i) {
        columns << QString("列%1").arg(i);
        row.emplace_back(QString::number(i));
    }
    const QString file = dir.path("wide.xlsx");
    writeBook(file, columns, {row});
    int lines = 0;
    QString lastName;
    // Only the last column with a line is paired.
    runImport(
        "导入汇款人账户信息", file,
        [](const ExcelImportDialog &d, const QString &column) { return column == "列120" ? numberOf(d, "税号") : "0"; },
        [&](ExcelImportDialog &d) {
            lines = d.numberEdits().size();
            lastName = d.numberEdits().last()->objectName();
        });
    EXPECT_EQ(lines, 120);
    EXPECT_EQ(lastName, "columnNumber120");
    EXPECT_EQ(prompter.texts("message"), QStringList{"共完成1条数据导入完成"});
    EXPECT_EQ(data.database.scalar("select 税号 from 汇款人帐户信息").toString(), "120");
    EXPECT_TRUE(data.database.scalar("select 汇出公司名称 from 汇款人帐户信息").isNull());
}

TEST_P(ExchangeCommands, CancelInTheExportProgressWindowWritesNoFile)
{
    for (int i = 1; i <= 400; ++i)
        addRecord(QString("20240101_%1").arg(i, 4, 10, QChar('0')), QDate(2024, 1, 1), i, "甲公司");
    // reloadTemplate makes printRecords see the rows inserted behind it.
    w->reloadTemplate();
    ASSERT_EQ(data.printRecords.recordCount(), 400);
    const QString file = dir.path("cancelled.xlsx");
    prompter.fileNames.push_back(file);
    // The cancel is queued before the trigger so that it fires once the export's progress window
    // processes events; no file must be left.
    QTimer::singleShot(0, w, [this] {
        auto *progress = w->findChild<QProgressDialog *>("ExportProgress");
        ASSERT_NE(progress, nullptr);
        progress->cancel();
    });
    w->command("保存成EXCEL文件")->trigger();
    EXPECT_EQ(prompter.texts("message"), QStringList{"已取消保存，没有生成文件。"});
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(ExchangeCommands, ABillTheRulesRefuseToStoreEndsTheExport)
{
    // The appended record is left unposted with an impossible date, so the export must post it
    // first; the rules refuse, the export ends, and the dataset stays in Insert with its controls
    // enabled again.
    data.printRecords.append();
    data.printRecords.setValue("年月日", "2024-02-30");
    const QString file = dir.path("refused.xlsx");
    prompter.fileNames.push_back(file);
    w->command("保存成EXCEL文件")->trigger();
    EXPECT_EQ(prompter.texts("notice"), QStringList{"打印日期格式错误！"});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Insert);
    EXPECT_FALSE(data.printRecords.controlsDisabled());
}

TEST_P(ExchangeCommands, ExportAfterASearchRoundTripsThroughBothKinds)
{
    const QDate today = QDate::currentDate();
    addRecord(today.toString("yyyyMMdd_0001"), today, 1234.5, "甲公司");
    addRecord(today.toString("yyyyMMdd_0002"), today, 88.25, "乙公司");
    // Two records dated today and one a year earlier, so the date-range search finds two.
    addRecord(today.addYears(-1).toString("yyyyMMdd_0001"), today.addYears(-1), 10, "丙公司");
    for (const QString name : {"found.xls", "found.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        // The search is run again on each pass, as the previous pass deleted and reimported
        // today's records.
        w->runDateRange();
        ASSERT_EQ(data.printRecords.recordCount(), 2);
        const QStringList fields = w->printFieldNames();
        QStringList compared = fields;
        // The key column: "ID" on the file, folded to "id" on the server.
        compared.removeIf([](const QString &f) { return f.compare("ID", Qt::CaseInsensitive) == 0; });
        const QList<QStringList> found = records(compared, today.toString("yyyy-MM-dd"));
        ASSERT_EQ(found.size(), 2);

        const QString file = dir.path(name);
        prompter.shown.clear();
        prompter.fileNames.push_back(file);
        w->command("保存成EXCEL文件")->trigger();
        EXPECT_EQ(prompter.all(), QStringList{"请输入新生成的Excel文件名称"});
        EXPECT_EQ(data.printRecords.recNo(), 2); // left on the last record
        const exchange::Sheet sheet = exchange::WorkbookReader::open(file)->sheet(0);
        EXPECT_EQ(sheet.columns, fields);
        EXPECT_EQ(sheet.rows.size(), 2u);

        // The found records again from the file, into an emptied table.
        data.database.execute("delete from 打印数据 where 年月日 = ?", {today.toString("yyyy-MM-dd")});
        prompter.shown.clear();
        runImport("导入打印信息", file, [](const ExcelImportDialog &d, const QString &column) { return numberOf(d, column); });
        EXPECT_EQ(prompter.texts("message"), QStringList{"共完成2条数据导入完成"});
        EXPECT_EQ(records(compared, today.toString("yyyy-MM-dd")), found);
        EXPECT_EQ(count("打印数据"), 3);
    }
}

TEST_P(ExchangeCommands, ExportAsksBeforeReplacingAndSaysWhenItCannotWrite)
{
    // With no answer queued, the existing file keeps its content after the replace question.
    dir.write("old.xls", "kept as it was");
    prompter.fileNames.push_back(dir.path("old.xls"));
    w->command("保存成EXCEL文件")->trigger();
    ASSERT_EQ(prompter.texts("ask").size(), 1);
    EXPECT_TRUE(prompter.texts("ask")[0].contains("已经存在"));
    QFile f(dir.path("old.xls"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "kept as it was");
    f.close();

    prompter.answers.push_back(true);
    // A name without a suffix gets ".xls" here, and after a yes the sheet's header is the print
    // field names.
    prompter.fileNames.push_back(dir.path("old")); // no kind named: .xls
    dir.write("old.xls", "replaced when asked");
    w->command("保存成EXCEL文件")->trigger();
    EXPECT_EQ(exchange::WorkbookReader::open(dir.path("old.xls"))->sheet(0).columns, w->printFieldNames());

    prompter.shown.clear();
    // A missing folder gives one message that starts with the cannot-operate text.
    prompter.fileNames.push_back(dir.path("no such folder/new.xlsx"));
    w->command("保存成EXCEL文件")->trigger();
    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].startsWith(
        "不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误。\n"))
        << prompter.texts("message")[0].toStdString();
}

// The chooser opens in the documents folder, then where the last export went,
// also after the program started again; the status bar says what was written.
TEST_P(ExchangeCommands, ExportSaysWhatItDidAndOpensWhereTheLastOneWent)
{
    const QDate today = QDate::currentDate();
    addRecord(today.toString("yyyyMMdd_0001"), today, 1, "甲公司");
    addRecord(today.toString("yyyyMMdd_0002"), today, 2, "乙公司");
    w->runDateRange();
    ASSERT_EQ(data.printRecords.recordCount(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dir.write("reports/readme.txt", "");
    prompter.fileNames.push_back(dir.path("reports/month"));
    w->command("保存成EXCEL文件")->trigger();
    EXPECT_TRUE(prompter.texts("message").isEmpty()) << prompter.all().join('|').toStdString();
    // The first chooser opens in the documents folder, or the home folder when that is not a
    // folder.
    EXPECT_EQ(prompter.chooserFolders, QStringList{QFileInfo(documents).isDir() ? documents : QDir::homePath()});
    ASSERT_TRUE(QFile::exists(dir.path("reports/month.xls")));
    EXPECT_EQ(w->statusPanels()->panelText(1),
              "已导出 2 条记录到 " + QDir::toNativeSeparators(dir.path("reports/month.xls")));

    // The program started again on a folder that holds the same settings file.
    QFile settings(dir.path("set/program.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // A second run given the same settings file must open its chooser in the folder of the last
    // export.
    AppRun later;
    useEngine(later.dir, GetParam());
    later.dir.write("set/program.ini", settings.readAll());
    later.start().command("保存成EXCEL文件")->trigger(); // cancelled
    EXPECT_EQ(later.prompter.chooserFolders, QStringList{dir.path("reports")});
}

TEST(ExportName, ANameWithoutKindGetsTheOneThatHoldsTheRecords)
{
    const struct {
        const char *name;
        qint64 records;
        const char *file;
    } cases[] = {{"month", 0, "month.xls"},          {"month", 65535, "month.xls"},
                 {"month", 65536, "month.xlsx"},     {"month.xls", 70000, "month.xls"},
                 {"month.XLSX", 1, "month.XLSX"},    {"month.2024", 1, "month.2024.xls"},
                 {"month.2024", 100000, "month.2024.xlsx"}};
    // With no suffix, up to 65535 records give .xls and 65536 give .xlsx; an .xls or .xlsx suffix
    // in any case is kept; any other suffix stays part of the name and gets one appended.
    for (const auto &c : cases)
        EXPECT_EQ(exchange::withWorkbookSuffix(c.name, c.records), QString(c.file)) << c.name << ' ' << c.records;
}

// An .xls chosen for more records than its sheet holds: the writer's own
// reason, not a file in use; without a kind named the same records go to .xlsx.
TEST_P(ExchangeCommands, TooManyRecordsForXlsSayWhyAndAreExportedAsXlsx)
{
    if (GetParam() == StoreEngine::PostgreSQL)
        GTEST_SKIP() << "the file's count of rows is the engine's no matter; the file engine fills them faster";
    // The recursive query inserts 65536 rows, one more than the count that still gets .xls.
    data.database.execute(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 65536) "
        "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称) "
        "select '20240101_' || i, '2024-01-01', i, ?, ?, '甲公司' from n",
        {bank, bill});
    // Showing all loads every row, as the count below checks.
    w->showAllButton->click();
    ASSERT_EQ(data.printRecords.recordCount(), 65536);

    // An explicit .xls with 65536 rows is refused with the writer's reason rather than the
    // file-in-use message, and no file is written.
    prompter.fileNames.push_back(dir.path("all.xls"));
    w->command("保存成EXCEL文件")->trigger();
    ASSERT_EQ(prompter.texts("message").size(), 1);
    const QString refused = prompter.texts("message")[0];
    EXPECT_TRUE(refused.startsWith("没有生成Excel文件：")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("请导出为.xlsx")) << refused.toStdString();
    EXPECT_FALSE(refused.contains("其他程序")) << refused.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path("all.xls")));

    prompter.shown.clear();
    // Without a suffix, the same rows go to .xlsx and the status bar reports 65536 records.
    prompter.fileNames.push_back(dir.path("all"));
    w->command("保存成EXCEL文件")->trigger();
    EXPECT_TRUE(prompter.texts("message").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(exchange::WorkbookReader::open(dir.path("all.xlsx"))->sheet(0).rows.size(), 65536u);
    EXPECT_EQ(w->statusPanels()->panelText(1),
              "已导出 65536 条记录到 " + QDir::toNativeSeparators(dir.path("all.xlsx")));
}

} // namespace
