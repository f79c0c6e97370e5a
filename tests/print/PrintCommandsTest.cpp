/*
 * Tests printCurrentBill and printAllRecords, the commands behind printing. They copy the spin-box
 * margins into the record and show the printer dialog unless automatic set-up is on. They choose
 * A4 or the template's paper, ask before printing items that lie off the page, print, and call
 * writeBack once, only after success. Output goes to PDF files in a temporary directory so
 * readPdfWords can check it. false means nothing was printed, and CommandError means the printer
 * failed or a bill was refused.
 */
#include "print/PrintCommands.h"
#include "print/PrinterSetup.h"

#include "support/PdfWords.h"
#include "common/CommandError.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A one-item bill at a fixed place and 12 points, so a test only states its text.
BillContent billSaying(const QString &text)
{
    BillContent bill;
    BillItem it;
    it.text = text;
    it.rect = QRect(100, 100, 300, 21);
    it.font = QFont("AR PL UMing CN");
    it.font.setPointSize(12);
    bill.items(ItemGroup::Payee).append(it);
    return bill;
}

struct PrintCommandFixture : ::testing::Test {
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    TemplateRecord record;
    ScriptedPrompter prompter;
    int writeBacks = 0;
    // Counts calls, so a test sees whether the record would be saved and how often.
    std::function<void()> writeBack = [this] { ++writeBacks; };

    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file());
        record.setPaperWidth(1710);
        record.setPaperHeight(800);
        record.setFeedDirection(1);
    }
    // With no index the shared bill.pdf; with an index a per-bill file, such as bill2.pdf.
    QString file(int i = -1) const
    {
        return dir.filePath(i < 0 ? QString("bill.pdf") : QString("bill%1.pdf").arg(i));
    }
};

} // namespace

TEST_F(PrintCommandFixture, CancelledDialogPrintsAndWritesNothing)
{
    prompter.printerAccepted = false;
    // 30 and -20 play the spin boxes; a cancelled dialog returns false after they are copied into
    // the record.
    EXPECT_FALSE(printCurrentBill(printer, record, 30, -20, billSaying("x"), prompter, writeBack));
    EXPECT_FALSE(printAllRecords(printer, record, 30, -20, prompter, 2, [](int) { return BillContent(); }, writeBack));
    // Each command shows the dialog once, even though neither prints.
    EXPECT_EQ(prompter.texts("printer").size(), 2);
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(record.leftMargin(), 30) << "the margins are taken from the spin boxes first";
    EXPECT_EQ(record.topMargin(), -20);
}

TEST_F(PrintCommandFixture, AcceptedDialogPrintsThenWritesBack)
{
    prompter.printerAccepted = true;
    ASSERT_TRUE(printCurrentBill(printer, record, 0, 0, billSaying("甲公司"), prompter, writeBack));
    EXPECT_EQ(writeBacks, 1);
    const auto pages = readPdfWords(file());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].words.size(), 1u);
    EXPECT_EQ(pages[0].words[0].text, "甲公司");
}

TEST_F(PrintCommandFixture, AutomaticSetUpSkipsTheDialog)
{
    record.setAutoSetPrinter(true);
    ASSERT_TRUE(printCurrentBill(printer, record, 0, 0, billSaying("x"), prompter, writeBack));
    EXPECT_TRUE(prompter.texts("printer").isEmpty());
    // With set-up automatic, a 171 mm bill goes on A4.
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4) << "a single bill goes on A4";
    EXPECT_EQ(writeBacks, 1);
}

TEST_F(PrintCommandFixture, PrintAllSendsEveryRecordThenWritesBackOnce)
{
    record.setAutoSetPrinter(true);
    std::vector<int> moves;
    // Each call points the printer at its own file, so each bill's output can be read separately.
    ASSERT_TRUE(printAllRecords(printer, record, 0, 0, prompter, 3, [&](int i) {
        EXPECT_EQ(writeBacks, 0) << "nothing is written while printing";
        moves.push_back(i);
        printer.setOutputFileName(file(i));
        return billSaying(QString("No%1").arg(i));
    }, writeBack));
    // The factory runs twice over all three indexes: once to build and check every bill, then
    // again to print.
    EXPECT_EQ(moves, (std::vector<int>{0, 1, 2, 0, 1, 2})) << "every bill is made and checked before the first prints";
    EXPECT_EQ(writeBacks, 1);
    for (int i = 0; i < 3; ++i) {
        const auto pages = readPdfWords(file(i));
        ASSERT_EQ(pages.size(), 1u);
        // Unlike a single bill, print-all uses the template's 171 × 80 mm paper.
        EXPECT_NEAR(pages[0].width * 25.4 / 72, 171, 0.5) << "the template's own paper";
        EXPECT_NEAR(pages[0].height * 25.4 / 72, 80, 0.5);
    }
}

TEST_F(PrintCommandFixture, APrinterErrorLeavesTheRecordUnwritten)
{
    prompter.printerAccepted = true;
    // The folder does not exist, so the PDF cannot begin and both commands throw before writeBack.
    printer.setOutputFileName(dir.filePath("missing/bill.pdf"));
    EXPECT_THROW(printCurrentBill(printer, record, 0, 0, billSaying("x"), prompter, writeBack), CommandError);
    EXPECT_THROW(printAllRecords(printer, record, 0, 0, prompter, 2, [&](int) { return billSaying("x"); }, writeBack),
                 CommandError);
    EXPECT_EQ(writeBacks, 0);
}

TEST_F(PrintCommandFixture, ASingleBillWiderThanA4GetsTheTemplatesPaper)
{
    record.setAutoSetPrinter(true);
    const struct {
        int width, height, feed;
        bool a4;
    } cases[] = {
        {1710, 800, 1, true},
        {2100, 2970, 1, true},
        {2400, 800, 1, false},
        {2400, 800, 0, true}, // landscape A4 is 297 mm across
        {2980, 800, 0, false},
    };
    // Widths are tenths of a millimetre and fit is inclusive: 2100 fits upright A4's 210 mm, 2400
    // fits landscape A4's 297 mm but not upright, and 2980 fits neither.
    for (const auto &c : cases) {
        record.setPaperWidth(c.width);
        record.setPaperHeight(c.height);
        record.setFeedDirection(c.feed);
        EXPECT_EQ(fitsA4(record), c.a4) << c.width << " x " << c.height << " feed " << c.feed;
        ASSERT_TRUE(printCurrentBill(printer, record, 0, 0, billSaying("x"), prompter, writeBack));
        const auto pages = readPdfWords(file());
        ASSERT_EQ(pages.size(), 1u);
        // Expected width in millimetres: A4 across for the feed direction, or the template's own
        // width.
        const double across = c.a4 ? (c.feed == 0 ? 297 : 210) : c.width / 10.0;
        EXPECT_NEAR(pages[0].width * 25.4 / 72, across, 0.5) << c.width << " feed " << c.feed;
    }
}

TEST_F(PrintCommandFixture, AValueOffThePageIsNamedAndPrintsOnlyOnYes)
{
    prompter.printerAccepted = true;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    BillContent bill = billSaying("甲公司");
    BillItem far = bill.items(ItemGroup::Payee)[0];
    far.text = "分";
    far.name = "金额";
    // 850 pixels at 3.78 a millimetre is past the 210 mm of upright A4.
    far.rect.moveLeft(850); // 225 mm from the left
    bill.items(ItemGroup::Payee).append(far);
    BillItem box = far;
    box.name.clear();
    box.text = "5";
    // The two unnamed digit boxes are named in the question by their group and position.
    bill.items(ItemGroup::DigitBoxes1) = {box, box};

    // No answer is queued, so the question is refused and nothing is printed or written back.
    EXPECT_FALSE(printCurrentBill(printer, record, 0, 0, bill, prompter, writeBack));
    EXPECT_EQ(prompter.texts("ask"), QStringList{"金额、小写金额第1位、小写金额第2位不在纸张范围内，打印不出来。继续打印吗？"});
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(writeBacks, 0);

    // With a yes queued, the same bill prints and writeBack runs once.
    prompter.answers.push_back(true);
    EXPECT_TRUE(printCurrentBill(printer, record, 0, 0, bill, prompter, writeBack));
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_EQ(writeBacks, 1);

    // A bill that fits asks nothing.
    prompter.shown.clear();
    EXPECT_TRUE(printCurrentBill(printer, record, 0, 0, billSaying("甲公司"), prompter, writeBack));
    EXPECT_TRUE(prompter.texts("ask").isEmpty());
}

TEST_F(PrintCommandFixture, PrintAllStopsBeforeTheFirstBillWhenAnyBillIsRefused)
{
    record.setAutoSetPrinter(true);
    // The third bill throws during the checking pass, before anything is printed, so no file
    // appears.
    EXPECT_THROW(printAllRecords(printer, record, 0, 0, prompter, 3, [&](int i) {
        if (i == 2)
            throw CommandError("金额不一致");
        return billSaying("x");
    }, writeBack), CommandError);
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(writeBacks, 0);
}
