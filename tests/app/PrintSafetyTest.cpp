// What the main window's print commands guarantee: every value on the paper,
// one amount on the bill, each bill from its own record, and a record for
// every printed bill or a question first.
#include "app/AppRun.h"
#include "app/PanelStatusBar.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "support/PdfWords.h"

#include <QAction>
#include <QFile>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Starts the app, clears the start-up windows and sends every print to bill.pdf in the test
// directory.
struct PrintSafety : ::testing::Test, AppRun {
    MainWindow *w = nullptr;
    QString pdf;

    void SetUp() override
    {
        w = &start();
        prompter.shown.clear(); // the start-up windows
        pdf = dir.path("bill.pdf");
        printToPdf(pdf);
    }
    // Every word of bill.pdf, page after page, in the order readPdfWords gives them.
    QStringList pdfTexts() const
    {
        QStringList texts;
        for (const PdfPage &page : readPdfWords(pdf))
            for (const PdfWord &word : page.words)
                texts << word.text;
        return texts;
    }
};

// The shipped 转账支票 is 240 mm wide: on A4 portrait its last digit boxes
// (元, 角, 分) would fall off the sheet.
TEST_F(PrintSafety, AWideBillPrintsEveryValueOnItsOwnPaper)
{
    w->command("自动设置打印机")->trigger();
    ASSERT_TRUE(w->record().autoSetPrinter());
    typeBill("甲公司", "1234.56");
    w->printCurrentBill();
    for (const auto &shown : prompter.shown)
        ADD_FAILURE() << shown.kind.toStdString() << ": " << shown.text.toStdString();

    const auto pages = readPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage &page = pages[0];
    // 240 mm in points is 240 / 25.4 × 72 ≈ 680.3, within one point.
    EXPECT_NEAR(page.width, 240 / 25.4 * 72, 1.0) << "the template's own paper";
    QString digits;
    for (const PdfWord &word : page.words) {
        EXPECT_LE(word.xMax, page.width) << word.text.toStdString();
        EXPECT_LE(word.yMax, page.height) << word.text.toStdString();
        // The digit boxes print one digit per word, so the single-digit words joined in order must
        // contain 123456 for 1234.56.
        if (word.text.size() == 1 && word.text[0].isDigit())
            digits += word.text;
    }
    EXPECT_TRUE(digits.contains("123456")) << digits.toStdString();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

TEST_F(PrintSafety, ValuesOffThePageAreNamedAndNothingPrintsUnlessTheOperatorSaysYes)
{
    // The operator chooses A4 portrait in the printer dialog, narrower than the bill.
    prompter.printerDialog = [](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    };
    prompter.printerAccepted = true;
    typeBill("甲公司", "1234.56");
    w->printCurrentBill();
    const QString question = prompter.texts("ask").value(0);
    // The first print has no answer queued, so the question about the 12th 小写金额 digit ends it: no
    // PDF and no record.
    EXPECT_TRUE(question.contains("小写金额第12位") && question.contains("不在纸张范围内")) << question.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(data.printRecords.recordCount(), 0);

    // A queued yes lets the same print through, and then exactly one record is kept.
    prompter.answers.push_back(true);
    w->printCurrentBill();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

TEST_F(PrintSafety, ABillCarryingTwoAmountsIsNeitherPrintedNorRecorded)
{
    w->command("自动设置打印机")->trigger();
    typeBill("甲公司", "100");
    // Overwrites the 金额 item typeBill filled with 100; the error must quote 1e308, and neither a
    // PDF nor a record may result.
    payee("金额")->setText("1e308");
    w->printCurrentBill();
    EXPECT_TRUE(prompter.texts("error").value(0).contains("1e308")) << prompter.all().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(data.printRecords.recordCount(), 0);
}

TEST_F(PrintSafety, PrintAllFillsEveryBillFromItsOwnRecordEvenWithItemNamesShown)
{
    w->command("自动设置打印机")->trigger();
    typeBill("甲公司", "88");
    w->saveTemplateButton->click();
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    // Turns the item names on, so printAll must still print values and not names.
    w->command("位置调试状态提示")->trigger();
    ASSERT_TRUE(w->canvas().namesShown());

    w->printAll();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    const QStringList printed = pdfTexts();
    EXPECT_TRUE(printed.contains("甲公司")) << printed.join(' ').toStdString();
    // The item name never reaches the paper; each bill is refilled from its record.
    EXPECT_FALSE(printed.contains("收款人全称"));
    EXPECT_EQ(data.printRecords.text("收款人全称"), "甲公司");
    EXPECT_EQ(data.printRecords.asFloat("金额"), 88);

    // A single print with the names shown prints nothing at all.
    QFile::remove(pdf);
    w->command("位置调试状态提示")->trigger();
    w->printCurrentBill();
    EXPECT_FALSE(QFile::exists(pdf));
    // A notice is shown instead of printing, and the record keeps its values.
    EXPECT_FALSE(prompter.texts("notice").isEmpty());
    EXPECT_EQ(data.printRecords.text("收款人全称"), "甲公司");
}

TEST_F(PrintSafety, ABillThatCannotBeRecordedIsPrintedOnlyWhenTheOperatorSaysSo)
{
    w->command("自动设置打印机")->trigger();
    typeBill("甲公司", "5");
    // The records closed by a search that failed, and the database still gone.
    data.printRecords.close();
    data.database.close();
    w->printCurrentBill();
    // Asks first; with no answer queued nothing is printed.
    EXPECT_TRUE(prompter.texts("ask").value(0).contains("不能保存为打印记录"));
    EXPECT_FALSE(QFile::exists(pdf));

    prompter.answers.push_back(true);
    w->printCurrentBill();
    EXPECT_TRUE(pdfTexts().contains("甲公司"));
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();

    // The database back: the closed records open again and keep the next bill.
    data.database.reopen();
    QFile::remove(pdf);
    prompter.shown.clear();
    typeBill("乙公司", "6");
    w->printCurrentBill();
    EXPECT_TRUE(prompter.texts("ask").isEmpty()) << prompter.all().join('|').toStdString();
    EXPECT_TRUE(pdfTexts().contains("乙公司"));
    EXPECT_EQ(data.database.scalar("select count(*) from 打印数据 where 收款人全称 = '乙公司'").toInt(), 1);
}

TEST_F(PrintSafety, NewBillsBelongToTheLoadedTemplateNotTheHighlightedNode)
{
    // Arrowing to another bank's node loads nothing.
    w->templateTree->setCurrentItem(w->templateTree->topLevelItem(1));
    typeBill("乙公司", "7");
    w->saveTemplateButton->click();
    EXPECT_TRUE(prompter.texts("notice").isEmpty()) << prompter.all().join('|').toStdString();
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(data.printRecords.text("银行名称"), "新版支票");
    EXPECT_EQ(data.printRecords.text("票据名称"), "转账支票");
}

TEST_F(PrintSafety, TheCalibrationPageFramesTheItemsOnTheTemplatesPaperAndRecordsNothing)
{
    w->command("自动设置打印机")->trigger();
    w->command("打印校准页")->trigger();
    // The calibration page opens no window; its only sign is the status bar text.
    EXPECT_TRUE(prompter.all().isEmpty()) << prompter.all().join('|').toStdString();
    // No window of its own: the status bar says where the page went.
    const QString said = w->statusPanels()->panelText(1);
    EXPECT_TRUE(said.startsWith("校准页已送往打印机 ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("（文件 " + QDir::toNativeSeparators(pdf) + "）")) << said.toStdString();
    const auto pages = readPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 240 / 25.4 * 72, 1.0);
    const QStringList printed = pdfTexts();
    // The page shows item names as well as the values 12 and 100, on the template's 240 mm paper,
    // and stores no record.
    for (const char *name : {"收款人全称", "金额大写", "12", "100"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(data.printRecords.recordCount(), 0);
}

TEST_F(PrintSafety, PrintAllKeepsAPdfCopyOfEveryBillNamedByItsSerial)
{
    w->command("自动设置打印机")->trigger();
    // Turning the copy on creates a .pdfcopy file beside the loaded template, asserted next.
    w->command("打印时保存PDF副本")->trigger();
    ASSERT_TRUE(QFile::exists(dir.path("danju/新版支票/转账支票.pdfcopy")));
    for (const char *name : {"甲公司", "乙公司", "丙公司"}) {
        typeBill(QString::fromUtf8(name), "10");
        w->saveTemplateButton->click();
    }
    store::Dataset &records = data.printRecords;
    ASSERT_EQ(records.recordCount(), 3);

    // No copy yet: the data page says so.
    w->viewPdfCopyButton->click();
    EXPECT_EQ(prompter.texts("notice").value(0), "这张票据没有PDF副本。");

    w->printAll();
    EXPECT_TRUE(prompter.texts("error").isEmpty() && prompter.texts("message").isEmpty())
        << prompter.all().join('|').toStdString();
    for (int i = 1; i <= 3; ++i) {
        records.moveTo(i);
        const QString serial = records.text("打印序号");
        // The copy's path comes from the serial: its first four characters as one folder, the next
        // two as a subfolder, then the serial itself with .pdf.
        const QString copy = dir.path(QStringLiteral("archive/%1/%2/%3.pdf").arg(serial.left(4), serial.mid(4, 2), serial));
        QStringList words;
        for (const PdfPage &page : readPdfWords(copy))
            for (const PdfWord &word : page.words)
                words << word.text;
        EXPECT_TRUE(words.contains(records.text("收款人全称"))) << copy.toStdString() << ": " << words.join(' ').toStdString();
    }

    // A machine without any program to open it: the clerk is told where the copy lies.
    const QString serial = records.text("打印序号");
    const QString copy = dir.path(QStringLiteral("archive/%1/%2/%3.pdf").arg(serial.left(4), serial.mid(4, 2), serial));
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir noPrograms;
    // An empty temporary directory as PATH leaves no program to open the PDF; PATH is put back
    // before the check.
    qputenv("PATH", noPrograms.path().toLocal8Bit());
    prompter.shown.clear();
    w->viewPdfCopyButton->click();
    qputenv("PATH", path);
    EXPECT_EQ(prompter.texts("message"),
              QStringList{"没有找到能打开PDF文件的程序。这张票据的PDF副本在：\n" + QDir::toNativeSeparators(copy)});
}

} // namespace
