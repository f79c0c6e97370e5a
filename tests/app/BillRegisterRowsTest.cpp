#include "app/AppRun.h"
#include "app/BillRegisterRows.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "store/StoreEngines.h"

#include "print/BillRegister.h"
#include "support/PdfWords.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// 250 bills of the loaded template this month, every 17th spoiled, some
// without a payee's remitter; read back as the page shows them.
struct BillRegisterRows : ::testing::TestWithParam<StoreEngine>, AppRun {
    MainWindow *w = nullptr;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        const QString bank = w->templateTree->currentItem()->parent()->text(0);
        const QString bill = w->templateTree->currentItem()->text(0);
        const QDate today = QDate::currentDate();
        data.database.beginWrite();
        for (int i = 1; i <= 250; ++i)
            data.database.execute(
                "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称, 用途, 票据号码,"
                " 汇出公司名称, 操作员, 作废, 作废原因) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {today.toString("yyyyMMdd") + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                 today.toString("yyyy-MM-dd"), i * 1234.56 + (i % 7) * 0.01, bank, bill,
                 QStringLiteral("收款单位%1").arg(i), QStringLiteral("材料款"), QString::number(10304000 + i),
                 i % 3 == 0 ? QString() : QStringLiteral("示例贸易有限公司"), QStringLiteral("张会计"),
                 i % 17 == 0, i % 17 == 0 ? QStringLiteral("卡纸") : QVariant()});
        data.database.commitWrite();
        w->fromYearBox->stepBy(-1); // the date range runs and shows them
        prompter.shown.clear();
    }
};
ZP_STORE_ENGINES(BillRegisterRows);

TEST_P(BillRegisterRows, ThePageShownGivesTheRegisterAndItsTotalIsTheDatabases)
{
    ASSERT_EQ(data.printRecords.recordCount(), 250);
    const std::vector<billregister::Line> lines = billregister::linesOf(data.printRecords, true);
    ASSERT_EQ(lines.size(), 250u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].serial, lines[i].serial);
    EXPECT_EQ(lines[16].voidReason, "卡纸");
    EXPECT_TRUE(lines[16].voided);
    EXPECT_FALSE(lines[15].voided);
    EXPECT_EQ(lines[0].billNumber, "10304001");
    EXPECT_EQ(lines[0].operatorName, "张会计");
    EXPECT_TRUE(billregister::linesOf(data.printRecords, false)[0].billNumber.isEmpty());
    EXPECT_EQ(billregister::companyOf(data.printRecords), "示例贸易有限公司");

    // The database's own sum of the bills not voided.
    const long long expected = std::llround(
        data.database.scalar("select sum(金额) from 打印数据 where 作废 is not true", {}).toDouble() * 100);
    EXPECT_EQ(billregister::totalCents(lines, 0, 250), expected);

    QTemporaryDir tmp;
    const QString path = tmp.filePath("register.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        billregister::printRegister(printer, {"示例贸易有限公司", "银行", "支票", "本月", true}, lines);
    }
    const auto pages = readPdfWords(path);
    ASSERT_FALSE(pages.empty());
    QString grand;
    for (const PdfWord &word : pages.back().words)
        if (word.text.startsWith("总计（不含作废）："))
            grand = word.text.mid(9).remove(',');
    EXPECT_EQ(std::llround(grand.toDouble() * 100), expected);

    // Another program's name on one bill: no single company for the title.
    data.database.execute("update 打印数据 set 汇出公司名称 = ? where 打印序号 = ?", {"别的公司", lines[4].serial});
    data.printRecords.refresh();
    EXPECT_TRUE(billregister::companyOf(data.printRecords).isEmpty());
}

// The command as a clerk runs it: the preview pages through the register,
// "保存PDF" writes the file named, "打印" goes through the printer dialog.
TEST_P(BillRegisterRows, TheCommandPreviewsThenPrintsAndSaves)
{
    QTemporaryDir tmp;
    const QString saved = tmp.filePath("saved.pdf"), printed = tmp.filePath("printed.pdf");
    printToPdf(printed);
    const QPageLayout billPaper = w->printer().pageLayout();
    prompter.printerAccepted = true;
    prompter.fileNames.push_back(saved);
    int pages = 0;
    QString shown;
    prompter.dialogs.push_back([&](QDialog &d) {
        pages = d.findChild<QLabel *>("pagePosition")->text().split(' ').value(4).toInt();
        d.findChild<QPushButton *>("nextButton")->click();
        shown = d.findChild<QLabel *>("pagePosition")->text();
        d.findChild<QPushButton *>("pdfButton")->click();
        d.findChild<QPushButton *>("printButton")->click();
        return int(QDialog::Rejected);
    });
    w->command("打印票据登记簿")->trigger();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(shown, QStringLiteral("第 2 页 共 %1 页").arg(pages));
    // The bills' printer keeps its paper.
    EXPECT_TRUE(w->printer().pageLayout().isEquivalentTo(billPaper));
    for (const QString &file : {saved, printed}) {
        const auto read = readPdfWords(file);
        EXPECT_EQ(static_cast<int>(read.size()), pages) << file.toStdString();
    }
    EXPECT_TRUE(w->statusPanels()->panelText(1).startsWith("票据登记簿已送往")) << prompter.all().join('|').toStdString();
    // The date range's list covers the range; a search's, its bills' dates.
    auto periodSaved = [&] {
        QString words;
        const auto pages = readPdfWords(saved);
        for (const PdfWord &word : pages.at(0).words)
            words += word.text + ' ';
        return words.mid(words.indexOf("期间：")).section(' ', 0, 2);
    };
    const QDate today = QDate::currentDate();
    const QString from = QDate(w->fromYearBox->value(), w->fromMonthBox->value(), w->fromDayBox->value()).toString("yyyy-MM-dd");
    ASSERT_NE(from, today.toString("yyyy-MM-dd"));
    EXPECT_EQ(periodSaved(), QStringLiteral("期间：%1 至 %2").arg(from, today.toString("yyyy-MM-dd")));
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("queryButton")->click();
        return int(QDialog::Rejected);
    });
    w->queryButton->click(); // the single condition, empty: every bill of the type
    prompter.fileNames.push_back(saved);
    prompter.dialogs.push_back([&](QDialog &d) {
        d.findChild<QPushButton *>("pdfButton")->click();
        return int(QDialog::Rejected);
    });
    w->command("打印票据登记簿")->trigger();
    // The chooser opened in the documents folder, then where the register was saved.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(prompter.chooserFolders,
              (QStringList{QFileInfo(documents).isDir() ? documents : QDir::homePath(), tmp.path()}));
    EXPECT_TRUE(periodSaved().startsWith(QStringLiteral("期间：%1 ").arg(today.toString("yyyy-MM-dd"))))
        << periodSaved().toStdString();

    // Nothing shown: a notice, no window.
    data.database.execute("delete from 打印数据", {});
    data.printRecords.refresh();
    prompter.shown.clear();
    w->command("打印票据登记簿")->trigger();
    EXPECT_EQ(prompter.texts("notice"), QStringList{"没有可登记的票据。"});
    EXPECT_TRUE(prompter.texts("dialog").isEmpty());
}

// "保存PDF" over an older register: replaced whole, or, when the new one
// cannot be written, the older one left as it was, with a message.
TEST_P(BillRegisterRows, SavingReplacesAnOlderFileWholeOrNotAtAll)
{
    QTemporaryDir tmp;
    const QString saved = tmp.filePath("register.pdf");
    QFile older(saved);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("the older register");
    older.close();
    auto save = [&] {
        prompter.fileNames.push_back(saved);
        prompter.dialogs.push_back([](QDialog &d) {
            d.findChild<QPushButton *>("pdfButton")->click();
            return int(QDialog::Rejected);
        });
        w->command("打印票据登记簿")->trigger();
    };
    // The work file's place taken by a folder: nothing can be written.
    ASSERT_TRUE(QDir().mkpath(saved + ".part"));
    save();
    ASSERT_EQ(prompter.texts("error").size(), 1) << prompter.all().join('|').toStdString();
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("the older register"));
    older.close();

    ASSERT_TRUE(QDir().rmdir(saved + ".part"));
    prompter.shown.clear();
    save();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_GT(readPdfWords(saved).size(), 1u);
    EXPECT_FALSE(QFile::exists(saved + ".part"));
}

} // namespace
