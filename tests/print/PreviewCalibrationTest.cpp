/*
 * Tests the preview window's calibration switch. Checking it replaces the bill on the sheet with
 * the frames and grid that paintCalibrationPage draws. Typing a margin then moves the frames but
 * not the grid, and unchecking brings the bill back at the new margins. The print button still
 * prints only the bill. The fixture opens a 171 × 80 mm record with left margin 30 at 50% zoom on
 * feed 1, and each screenshot is compared whole against an image painted outside the window with
 * the same DeviceMapping.
 */
#include "print/PrintPreviewWindow.h"

#include "print/CalibrationPage.h"
#include "print/PrintEngine.h"
#include "support/PdfWords.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PreviewCalibration : ::testing::Test {
    TemplateRecord record;
    BillContent bill;
    ScriptedPrompter prompter;
    TestAppDir dir;
    std::unique_ptr<PrintPreviewWindow> w;

    PreviewCalibration()
    {
        record.setPaperWidth(1710);
        record.setPaperHeight(800);
        record.setLeftMargin(30);
        record.setTopMargin(0);
        BillItem payee;
        payee.name = "收款人全称";
        payee.text = "甲公司";
        payee.rect = QRect(378, 189, 200, 21);
        payee.font = QFont("AR PL UMing CN");
        payee.font.setPointSize(24);
        // Framed on the calibration page although it holds no text yet.
        BillItem purpose = payee;
        purpose.name = "用途";
        purpose.text.clear();
        purpose.rect = QRect(100, 60, 150, 21);
        bill.items(ItemGroup::Payee) = {payee, purpose};

        w = std::make_unique<PrintPreviewWindow>(record, bill, dir.appDir(), prompter);
        w->findChild<QComboBox *>("zoomBox")->setCurrentText("50%");
        // Feed 1 puts the sheet on A4 upright, 420 × 594 pixels at 50%.
        w->chooseFeed(1); // A4 upright; with these margins it asks nothing
    }

    QCheckBox *calibrationBox() const { return w->findChild<QCheckBox *>("calibrationBox"); }
    // Converting the grab to RGB32 makes it comparable pixel for pixel with paintedDirectly, which
    // paints into that format.
    QImage shot() const { return w->sheet()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The page as paintCalibrationPage draws it on its own at the preview's 50%.
    QImage paintedDirectly(int left, int top) const
    {
        QImage image(w->sheet()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // preview(2, left, top) is the 50% mapping: 2 pixels a millimetre, with margins in tenths
        // of a millimetre.
        paintCalibrationPage(painter, bill, DeviceMapping::preview(2, left, top), image.width(), image.height());
        return image;
    }
};

// Thresholds rather than an exact colour, so antialiased frame pixels still count as blue.
bool isFrameBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; }

TEST_F(PreviewCalibration, SwitchShowsTheCalibrationPageAtTheMarginsInTheBoxes)
{
    ASSERT_TRUE(prompter.texts("ask").isEmpty());
    ASSERT_EQ(w->sheet()->size(), QSize(420, 594));
    ASSERT_NE(calibrationBox(), nullptr);
    EXPECT_EQ(calibrationBox()->text(), "显示校准页");
    EXPECT_FALSE(calibrationBox()->isChecked()) << "the preview opens on the bill";
    const QImage billShot = shot();

    QTest::mouseClick(calibrationBox(), Qt::LeftButton);
    ASSERT_TRUE(calibrationBox()->isChecked());
    const QImage at30 = shot();
    EXPECT_NE(at30, billShot);
    EXPECT_EQ(at30, paintedDirectly(30, 0));
    // The payee's box: 378 px is 100 mm, 189 px 50 mm; with 3 mm of left
    // margin, at 2 pixels a millimetre its frame starts at (206, 100).
    EXPECT_TRUE(isFrameBlue(at30.pixel(206, 104)));
    // One sample sits 4 pixels down the left edge and one 24 pixels along the top edge, so both
    // edges are tested clear of the corner.
    EXPECT_TRUE(isFrameBlue(at30.pixel(230, 100)));

    // A margin typed into a box moves the frames at once, 2 pixels a
    // millimetre, and leaves the grid where it is.
    const struct {
        const char *box;
        const char *text;
        int left, top;
        QPoint frameCorner;
    } edits[] = {
        {"leftMarginEdit", "130", 130, 0, {226, 100}},
        {"topMarginEdit", "-50", 130, -50, {226, 90}},
    };
    // Corners follow from the payee at 100 mm and 50 mm: left 130 is 13 mm, giving x = (100 + 13)
    // × 2 = 226; top -50 is -5 mm, giving y = (50 - 5) × 2 = 90.
    for (const auto &e : edits) {
        auto *box = w->findChild<QLineEdit *>(e.box);
        box->selectAll();
        // selectAll makes the typed text replace the box's contents, and the check runs only after
        // the whole text is typed.
        QTest::keyClicks(box, e.text);
        const QImage moved = shot();
        EXPECT_EQ(moved, paintedDirectly(e.left, e.top)) << e.box;
        EXPECT_TRUE(isFrameBlue(moved.pixel(e.frameCorner + QPoint(0, 4)))) << e.box;
        EXPECT_TRUE(isFrameBlue(moved.pixel(e.frameCorner + QPoint(24, 0)))) << e.box;
        // The 10 mm grid line stays at 20 pixels whatever the margins.
        EXPECT_EQ(qGray(moved.pixel(20, 300)), qGray(at30.pixel(20, 300))) << e.box;
        EXPECT_LT(qGray(moved.pixel(20, 300)), 230) << e.box;
    }
    // After both edits the frame sits at (226, 90), so the spot at (206, 104) it first covered
    // must be blank.
    EXPECT_FALSE(isFrameBlue(shot().pixel(206, 104))) << "nothing is left where the frame was";

    QTest::mouseClick(calibrationBox(), Qt::LeftButton);
    EXPECT_FALSE(calibrationBox()->isChecked());
    QImage billAgain(w->sheet()->size(), QImage::Format_RGB32);
    billAgain.fill(Qt::white);
    {
        QPainter painter(&billAgain);
        // The expected bill uses margins 130 and -50, proving the edits made with the calibration
        // page shown also moved the bill's mapping.
        paintDrawList(painter, makeDrawList(bill, DeviceMapping::preview(2, 130, -50)));
    }
    EXPECT_EQ(shot(), billAgain) << "the bill again, at the new margins";
}

TEST_F(PreviewCalibration, PrintButtonPrintsTheBillWhileTheCalibrationPageIsShown)
{
    QTemporaryDir out;
    const QString file = out.filePath("bill.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QSizeF(171, 80), QPageSize::Millimeter, "Bill", QPageSize::ExactMatch));
    // As the main window answers the button: its print command for the bill.
    w->printRequested = [&] { printBill(printer, bill, record.leftMargin(), record.topMargin()); };

    QTest::mouseClick(calibrationBox(), Qt::LeftButton);
    ASSERT_TRUE(w->sheet()->showsCalibration());
    // The click comes while the calibration page is on screen, and printRequested above prints
    // only the bill.
    QTest::mouseClick(w->findChild<QWidget *>("printButton"), Qt::LeftButton);

    const auto pages = readPdfWords(file);
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    for (const auto &word : pages[0].words)
        words << word.text;
    // The purpose item is empty, so the payee text is the only word a bill print can contain.
    EXPECT_EQ(words, QStringList{"甲公司"}) << "no item names, no grid numbers";
    EXPECT_TRUE(w->sheet()->showsCalibration()) << "printing leaves the sheet as it was";
}

} // namespace
