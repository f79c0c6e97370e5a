/*
 * Tests the print engine through its PDF output. printBill places each text where the template
 * mapping puts it, and printAll sends each bill as its own document. A printer reused after other
 * jobs still prints the bill in black, a document that cannot begin raises CommandError, and
 * printBill sets the page margins to the printer's minimum. Positions come from readPdfWords word
 * boxes compared with intendedPt.
 */
#include "print/PrintEngine.h"

#include "print/CalibrationPage.h"

#include "support/PdfWords.h"
#include "common/CommandError.h"

#include <QFile>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One PDF point is 25.4 / 72 mm.
constexpr double MmPerPoint = 25.4 / 72;

BillItem item(const QString &text, int left, int top, int size, int width = 300, const QString &name = {})
{
    BillItem it;
    it.text = text;
    it.rect = QRect(left, top, width, 21);
    it.font = QFont("AR PL UMing CN");
    it.font.setPointSize(size);
    it.name = name;
    return it;
}

// Where the program means a text's top-left corner to be, in points from the
// corner of the page: canvas millimetres plus the margin, on the 7.1/180-inch
// millimetre of the templates.
QPointF intendedPt(int ml, int mt, int left, int top, double dxMm = 0, double dyMm = 0, double lineMm = 0)
{
    // Margins are tenths of a millimetre and positions are pixels at 3.78 a millimetre: with ml 50
    // and left 378, x is 5 + 100 = 105 mm, and 105 × 7.1 / 180 × 72 = 298.2 points.
    const double xMm = ml / 10.0 + left / 3.78 + dxMm;
    const double yMm = mt / 10.0 + top / 3.78 + dyMm + lineMm;
    return {xMm * 7.1 / 180 * 72, yMm * 7.1 / 180 * 72};
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    // An exact 171 × 80 mm page, so the page-size checks are not thrown off by a near standard
    // size.
    printer->setPageSize(QPageSize(QSizeF(171, 80), QPageSize::Millimeter, "Bill", QPageSize::ExactMatch));
    return printer;
}

const PdfWord *findWord(const PdfPage &page, const QString &text)
{
    for (const auto &w : page.words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

TEST(PrintEngine, PdfTextLandsWhereTheMappingPutsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bill.pdf");
    auto printer = pdfPrinter(file);

    BillContent bill;
    bill.items(ItemGroup::Payee).append(item("甲公司", 378, 189, 12));
    // This item's name marks it as the serial, which is expected to be absent from the page.
    bill.items(ItemGroup::Payee).append(item("20240101_0001", 10, 10, 12, 300, "打印序号"));
    // The sign is drawn at 9 points, but its text height is expected to match the 12-point digit,
    // and it is shifted by -0.5 mm across and +0.5 mm down.
    bill.items(ItemGroup::DigitBoxes1).append(item("￥", 500, 100, 9));
    bill.items(ItemGroup::DigitBoxes1).append(item("8", 600, 140, 12));
    // The second line is expected 10 / 3.78 + 0.7 mm below the first.
    bill.items(ItemGroup::Remitter).append(item("第一行\n第二行", 100, 200, 10));
    const int ml = 50, mt = -20;

    ASSERT_NO_THROW(printBill(*printer, bill, ml, mt));
    const auto pages = readPdfWords(file);
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage &page = pages[0];
    EXPECT_NEAR(page.width * MmPerPoint, 171, 0.5);
    EXPECT_NEAR(page.height * MmPerPoint, 80, 0.5);

    struct Expect {
        const char *text;
        QPointF at;
    } expects[] = {
        {"甲公司", intendedPt(ml, mt, 378, 189)},
        {"￥", intendedPt(ml, mt, 500, 100, -0.5, 0.5)},
        {"8", intendedPt(ml, mt, 600, 140)},
        {"第一行", intendedPt(ml, mt, 100, 200)},
        {"第二行", intendedPt(ml, mt, 100, 200, 0, 0, 10 / 3.78 + 0.7)},
    };
    for (const auto &e : expects) {
        const PdfWord *w = findWord(page, QString::fromUtf8(e.text));
        QStringList seen;
        for (const auto &pw : page.words)
            seen << pw.text;
        ASSERT_NE(w, nullptr) << e.text << " among " << seen.join(' ').toStdString();
        // Both coordinates must land within 0.2 mm of the intended point.
        EXPECT_NEAR(w->xMin * MmPerPoint, e.at.x() * MmPerPoint, 0.2) << e.text;
        EXPECT_NEAR(w->yMin * MmPerPoint, e.at.y() * MmPerPoint, 0.2) << e.text;
    }
    EXPECT_EQ(findWord(page, "20240101_0001"), nullptr) << "the serial number is data only";
    const PdfWord *sign = findWord(page, "￥");
    const PdfWord *eight = findWord(page, "8");
    EXPECT_NEAR(sign->yMax - sign->yMin, eight->yMax - eight->yMin, 0.3) << "the sign at 9 + 3 points";
}

TEST(PrintEngine, PrintAllSendsEachBillAsItsOwnDocument)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("unused.pdf"));
    std::vector<int> asked;
    // The factory moves the output file before each bill, so a bill that began before its factory
    // call would land in another bill's file.
    printAll(*printer, 3, [&](int i) {
        asked.push_back(i);
        printer->setOutputFileName(dir.filePath(QString("bill%1.pdf").arg(i)));
        BillContent bill;
        bill.items(ItemGroup::Payee).append(item(QString("No%1").arg(i), 100, 100, 12));
        return bill;
    }, 0, 0);

    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        const auto pages = readPdfWords(dir.filePath(QString("bill%1.pdf").arg(i)));
        ASSERT_EQ(pages.size(), 1u) << i;
        ASSERT_EQ(pages[0].words.size(), 1u) << i;
        EXPECT_EQ(pages[0].words[0].text, QString("No%1").arg(i));
    }
    // unused.pdf never appears, so no document begins before the factory's first call.
    EXPECT_FALSE(QFile::exists(dir.filePath("unused.pdf")));
}

// The printer is kept between jobs: what one job drew with (the calibration
// page's blue frames, a brush) must not colour the next bill.
TEST(PrintEngine, EveryBillIsBlackWhateverThePrinterPrintedBefore)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("before.pdf"));
    BillContent bill;
    bill.items(ItemGroup::Payee).append(item("甲公司收款", 100, 100, 24));
    // The calibration page and a red-pen, green-brush rectangle leave colour state on the printer
    // that the bill must not inherit.
    printCalibrationPage(*printer, bill, 0, 0);
    printPage(*printer, [](QPainter &painter) {
        painter.setPen(QColor(200, 0, 0));
        painter.setBrush(QColor(0, 160, 0));
        painter.drawRect(100, 100, 2000, 2000);
    });
    printer->setOutputFileName(dir.filePath("bill.pdf"));
    printBill(*printer, bill, 0, 0);

    const QImage page = renderPdfPage(dir.filePath("bill.pdf"), 100);
    ASSERT_FALSE(page.isNull());
    int dark = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as coloured when its channels differ by more than 40, and as dark
            // when all three are below 128.
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
            dark += c.red() < 128 && c.green() < 128 && c.blue() < 128;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(coloured, 0);
}

TEST(PrintEngine, ADocumentThatCannotBeginIsAnErrorNotASuccess)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("no/such/folder/bill.pdf"));
    BillContent bill;
    bill.items(ItemGroup::Payee).append(item("x", 0, 0, 12));
    EXPECT_THROW(printBill(*printer, bill, 0, 0), CommandError);

    int printed = 0;
    EXPECT_THROW(printAll(*printer, 3, [&](int) { ++printed; return bill; }, 0, 0), CommandError);
    // The factory ran once, so the run stops at the first bill that cannot begin.
    EXPECT_EQ(printed, 1) << "the run stops at the failing bill";
}

TEST(PrintEngine, MarginsAreThePrintersOwnUnprintableArea)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("bill.pdf"));
    // After printBill, the 10 mm margins set here are replaced by the printer's minimum margins.
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printBill(*printer, BillContent(), 0, 0);
    EXPECT_EQ(printer->pageLayout().margins(), printer->pageLayout().minimumMargins());
}
