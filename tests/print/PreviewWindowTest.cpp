/*
 * Tests PrintPreviewWindow as a widget: its opening values, page size and fit, help text, and feed
 * pictures with margin correction. It also covers a missing picture, zoom, margin editing, the
 * automatic paper box and the print button. The fixture holds a 171 × 80 mm record with margins 30
 * and 0 and one payee item. open() hooks the window's notification callbacks into vectors, so each
 * test sees what the main window would be told, in order. ScriptedPrompter records every dialog
 * text by kind and answers questions from its answers list.
 */
#include "print/PrintPreviewWindow.h"

#include "print/DrawList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

struct PreviewFixture : ::testing::Test {
    TemplateRecord record;
    BillContent bill;
    ScriptedPrompter prompter;
    std::vector<std::pair<int, int>> margins;
    std::vector<bool> autoStates;
    std::vector<int> feeds;

    PreviewFixture()
    {
        record.setPaperWidth(1710);
        record.setPaperHeight(800);
        record.setLeftMargin(30);
        record.setTopMargin(0);
        BillItem it;
        it.text = "甲公司";
        it.rect = QRect(378, 189, 200, 21);
        it.font = QFont("AR PL UMing CN");
        it.font.setPointSize(24);
        bill.items(ItemGroup::Payee).append(it);
    }

    std::unique_ptr<PrintPreviewWindow> open(const TestAppDir &dir)
    {
        auto w = std::make_unique<PrintPreviewWindow>(record, bill, dir.appDir(), prompter);
        // The callbacks capture the fixture, which outlives each window because the windows are
        // locals in the tests.
        w->marginsChanged = [this](int l, int t) { margins.push_back({l, t}); };
        w->autoSetPrinterChanged = [this](bool on) { autoStates.push_back(on); };
        w->feedDirectionChanged = [this](int f) { feeds.push_back(f); };
        return w;
    }
    // Looks a widget up by object name; a renamed widget gives null and the test crashes on the
    // dereference.
    template <class T> static T *child(QWidget &w, const char *name) { return w.findChild<T *>(name); }
};

} // namespace

TEST_F(PreviewFixture, OpensWithTheTemplatesValues)
{
    TestAppDir dir;
    record.setAutoSetPrinter(true);
    auto w = open(dir);
    EXPECT_EQ(w->windowTitle(), "票据打印预览");
    EXPECT_EQ(child<QLineEdit>(*w, "leftMarginEdit")->text(), "30");
    EXPECT_EQ(child<QLineEdit>(*w, "topMarginEdit")->text(), "0");
    EXPECT_TRUE(child<QCheckBox>(*w, "autoSetPrinterBox")->isChecked());
    // The zoom opens on the fit-to-window entry, not a percentage.
    EXPECT_EQ(child<QComboBox>(*w, "zoomBox")->currentText(), "适合窗口");
}

// Each feed direction opens on the page the bill prints on, with its picture
// chosen and nothing asked or changed; the page fills the room it has, keeps
// the paper's proportions and shows the bill.
TEST_F(PreviewFixture, OpensShowingTheBillOnItsPageReadably)
{
    struct Case {
        int feed, paperWidth, paperHeight;
        QSize page; // tenths of a millimetre, as it lies
        int picture;
    };
    // Sizes are in tenths of a millimetre: 171 mm fits across A4's 210 mm and stays on A4, while
    // 240 mm does not and gets its own paper.
    const Case cases[] = {
        {0, 1710, 800, {2970, 2100}, 2},  // A4 turned for vertical feed
        {1, 1710, 800, {2100, 2970}, 1},  // A4 upright for horizontal feed
        {1, 2400, 1016, {2400, 1016}, 1}, // wider than A4: the bill's own paper
    };
    for (const Case &c : cases) {
        // A fresh app directory per case keeps one case's files from reaching the next; only the
        // prompter's shown texts are cleared.
        TestAppDir dir;
        record.setFeedDirection(c.feed);
        record.setPaperWidth(c.paperWidth);
        record.setPaperHeight(c.paperHeight);
        prompter.shown.clear();
        auto w = open(dir);
        w->show();
        // Processing events after show lets the layout settle, so the sizes below are the shown
        // ones.
        QApplication::processEvents();
        // The trace value tells the cases apart: 17100, 17101 and 24001.
        SCOPED_TRACE(c.paperWidth * 10 + c.feed);

        EXPECT_TRUE(prompter.all().isEmpty()) << prompter.all().join('|').toStdString();
        EXPECT_EQ(record.leftMargin(), 30);
        EXPECT_EQ(record.feedDirection(), c.feed);
        EXPECT_EQ(w->chosenFeed(), c.picture);
        EXPECT_TRUE(child<QLabel>(*w, "instructionPicture")->isVisible()) << "the instruction picture of that feed";
        EXPECT_FALSE(child<QPlainTextEdit>(*w, "instructionText")->toPlainText().isEmpty());

        const QSize screen = w->screen()->availableGeometry().size();
        // The window must take at least 80% of the screen's available width and height.
        EXPECT_GE(w->width(), screen.width() * 8 / 10);
        EXPECT_GE(w->height(), screen.height() * 8 / 10);
        const QSize sheet = w->sheet()->size();
        EXPECT_EQ(w->sheet()->sheetTenths(), c.page);
        EXPECT_NEAR(double(sheet.width()) / sheet.height(), double(c.page.width()) / c.page.height(), 0.01);
        const QSize room = child<QScrollArea>(*w, "sheetScroll")->viewport()->size();
        EXPECT_LE(sheet.width(), room.width());
        EXPECT_LE(sheet.height(), room.height());
        // Fitting inside the viewport while filling 80% of at least one side shows the sheet is
        // scaled to the room and not left at a fixed zoom.
        EXPECT_TRUE(sheet.width() >= room.width() * 0.8 || sheet.height() >= room.height() * 0.8)
            << "the page fills the room it has: " << sheet.width() << "x" << sheet.height() << " in "
            << room.width() << "x" << room.height();

        const QImage shot = w->sheet()->grab().toImage();
        // Counting pixels darker than mid-gray shows the bill's text was drawn.
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += qGray(shot.pixel(x, y)) < 128;
        EXPECT_GT(ink, 20) << "the bill's text on the page";
        // Setting ZP_SNAPSHOT saves each window to that prefix plus width + feed, such as 1710,
        // 1711 or 2401, for looking at by eye.
        if (qEnvironmentVariableIsSet("ZP_SNAPSHOT"))
            w->grab().save(qEnvironmentVariable("ZP_SNAPSHOT") + QString::number(c.paperWidth + c.feed) + ".png");
    }
}

TEST_F(PreviewFixture, HintsNameWhatIsOnScreen)
{
    TestAppDir dir;
    auto w = open(dir);
    const QString help = child<QLabel>(*w, "helpText")->text();
    EXPECT_FALSE(help.contains("钥匙")) << "no key picture on the tool bar";
    EXPECT_TRUE(help.contains("“解开移动锁定”")) << "the tool bar button by its hint";
}

TEST_F(PreviewFixture, FeedPictureSetsUpTheTemplateAndOffersTheMarginCorrection)
{
    TestAppDir dir;
    // One yes is ready for the single top-margin question that mode 2 asks with these margins.
    prompter.answers = {true};
    auto w = open(dir);
    child<QComboBox>(*w, "zoomBox")->setCurrentText("50%");
    // Feed picture 2 is mode 2 with direction 0. It raises the top margin to 1250 as in the rules
    // test, switches on automatic paper and turns the sheet to landscape A4.
    w->chooseFeed(2);

    EXPECT_EQ(prompter.texts("ask"), QStringList({"对于当前单据，上边距数值过小，需要软件自动调整吗？"}));
    EXPECT_EQ(prompter.texts("message"), QStringList({"软件调整上边距为1250！"}));
    EXPECT_EQ(record.topMargin(), 1250);
    EXPECT_EQ(child<QLineEdit>(*w, "topMarginEdit")->text(), "1250");
    EXPECT_EQ(margins.back(), std::make_pair(30, 1250)) << "the main window's spin boxes follow";
    EXPECT_TRUE(record.autoSetPrinter());
    EXPECT_TRUE(child<QCheckBox>(*w, "autoSetPrinterBox")->isChecked());
    EXPECT_EQ(autoStates, std::vector<bool>{true});
    EXPECT_EQ(record.feedDirection(), 0);
    EXPECT_EQ(feeds, std::vector<int>{0});
    EXPECT_EQ(w->sheet()->size(), QSize(594, 420));
    EXPECT_EQ(w->chosenFeed(), 2);
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "instructionText")->toPlainText().contains("垂直进纸"));

    w->chooseFeed(1);
    EXPECT_EQ(record.feedDirection(), 1);
    EXPECT_EQ(feeds.back(), 1);
    EXPECT_EQ(w->sheet()->size(), QSize(420, 594)) << "fed flat, the bill prints on A4 upright";
}

TEST_F(PreviewFixture, AMissingInstructionPictureStopsTheClick)
{
    TestAppDir dir;
    // The picture that mode 3 uses, per the feed mode table.
    dir.remove("set/支票激光上进90.jpg");
    // Two yes answers are ready, so any question asked would change the margins; the test expects
    // none.
    prompter.answers = {true, true};
    auto w = open(dir);
    child<QComboBox>(*w, "zoomBox")->setCurrentText("50%");
    const int opened = w->chosenFeed();
    w->chooseFeed(3);
    ASSERT_EQ(prompter.texts("error").size(), 1);
    EXPECT_TRUE(prompter.texts("ask").isEmpty()) << "no margin check after the picture failed";
    EXPECT_EQ(record.leftMargin(), 30);
    EXPECT_EQ(w->chosenFeed(), opened) << "the picture chosen stays chosen";
    // Mode 3 feeds with direction 0, so a landscape sheet shows the page was switched before
    // loading the picture failed.
    EXPECT_EQ(w->sheet()->size(), QSize(594, 420)) << "the steps before the picture were done";
}

TEST_F(PreviewFixture, ZoomResizesTheSheetAndTheBillIsDrawnWhereThePreviewMapsIt)
{
    TestAppDir dir;
    auto w = open(dir);
    w->chooseFeed(1); // mode 1 with LM 30, TM 0 asks nothing
    ASSERT_TRUE(prompter.texts("ask").isEmpty());
    child<QComboBox>(*w, "zoomBox")->setCurrentText("100%");
    EXPECT_EQ(w->sheet()->size(), QSize(793, 1122)) << "A4 upright";

    child<QComboBox>(*w, "zoomBox")->setCurrentText("50%");
    const QImage shot = w->sheet()->grab().toImage();
    // The device point at which the payee's text starts under the 50% mapping with margins 30 and
    // 0.
    const QPoint at = DeviceMapping::preview(2, 30, 0).map(378, 189, 24);
    auto inkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(shot.pixel(x, y)) < 128;
        return n;
    };
    // 24 points at 50% is 13 points: the text lies right of and below the point.
    EXPECT_GT(inkIn(QRect(at, QSize(40, 20))), 10);
    // A 38 × 18 box ending two pixels above-left of the point must hold no ink.
    EXPECT_EQ(inkIn(QRect(at - QPoint(40, 20), QSize(38, 18))), 0);
}

TEST_F(PreviewFixture, MarginBoxes)
{
    TestAppDir dir;
    auto w = open(dir);
    auto *leftMargin = child<QLineEdit>(*w, "leftMarginEdit");
    // A lone minus sign does not parse, so the record keeps its margin until digits follow.
    leftMargin->clear();
    QTest::keyClicks(leftMargin, "-");
    EXPECT_EQ(record.leftMargin(), 30) << "a number still being typed changes nothing";
    QTest::keyClicks(leftMargin, "25");
    // Every keystroke that completes a number updates the record and notifies the owner, with the
    // top margin unchanged at 0.
    EXPECT_EQ(record.leftMargin(), -25);
    EXPECT_EQ(margins.back(), std::make_pair(-25, 0));

    leftMargin->selectAll();
    QTest::keyClicks(leftMargin, "1x");
    // Emitting editingFinished stands for leaving the box. "1x" fails to parse, so a message is
    // shown and the box falls back to the last parsed value, 1.
    emit leftMargin->editingFinished();
    EXPECT_EQ(prompter.texts("message"), QStringList({"请输入正确数字！"}));
    EXPECT_EQ(record.leftMargin(), 1) << "the margin keeps the last number typed";
    EXPECT_EQ(leftMargin->text(), "1");
}

TEST_F(PreviewFixture, AutomaticPaperBoxAndPrintButton)
{
    TestAppDir dir;
    auto w = open(dir);
    int prints = 0;
    w->printRequested = [&] { ++prints; };
    // The box starts unchecked here, so one click gives a single true notification.
    QTest::mouseClick(child<QCheckBox>(*w, "autoSetPrinterBox"), Qt::LeftButton);
    EXPECT_TRUE(record.autoSetPrinter());
    EXPECT_EQ(autoStates, std::vector<bool>{true});
    QTest::mouseClick(w->findChild<QWidget *>("printButton"), Qt::LeftButton);
    EXPECT_EQ(prints, 1);
}
