#include "print/Tprint_dy.h"

#include "print/DrawList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

struct PreviewFixture : ::testing::Test {
    DanJuCanShu record;
    BillContent bill;
    ScriptedPrompter prompter;
    std::vector<std::pair<int, int>> margins;
    std::vector<bool> autoStates;
    std::vector<int> feeds;

    PreviewFixture()
    {
        record.set_Paper_Width(1710);
        record.set_Paper_Height(800);
        record.set_Left_Margin(30);
        record.set_Top_Margin(0);
        BillItem it;
        it.text = "甲公司";
        it.rect = QRect(378, 189, 200, 21);
        it.font = QFont("AR PL UMing CN");
        it.font.setPointSize(24);
        bill.items(ItemGroup::skr).append(it);
    }

    std::unique_ptr<Tprint_dy> open(const TestAppDir &dir)
    {
        auto w = std::make_unique<Tprint_dy>(record, bill, dir.appDir(), prompter);
        w->marginsChanged = [this](int l, int t) { margins.push_back({l, t}); };
        w->autoSetPrinterChanged = [this](bool on) { autoStates.push_back(on); };
        w->feedDirectionChanged = [this](int f) { feeds.push_back(f); };
        return w;
    }
    template <class T> static T *child(QWidget &w, const char *name) { return w.findChild<T *>(name); }
};

} // namespace

TEST_F(PreviewFixture, OpensWithTheTemplatesValuesAndNoSheet)
{
    TestAppDir dir;
    record.set_Auto_SetPrinter(true);
    auto w = open(dir);
    EXPECT_EQ(w->windowTitle(), "票据打印预览");
    EXPECT_EQ(child<QLineEdit>(*w, "Edit3")->text(), "30");
    EXPECT_EQ(child<QLineEdit>(*w, "Edit4")->text(), "0");
    EXPECT_TRUE(child<QCheckBox>(*w, "CheckBox1")->isChecked());
    EXPECT_EQ(child<QComboBox>(*w, "ComboBox1")->currentText(), "50%");
    EXPECT_EQ(w->sheet()->size(), QSize(0, 0)) << "nothing to show before a feed picture is chosen";
}

TEST_F(PreviewFixture, FeedPictureSetsUpTheTemplateAndOffersTheMarginCorrection)
{
    TestAppDir dir;
    prompter.answers = {true};
    auto w = open(dir);
    w->chooseFeed(2);

    EXPECT_EQ(prompter.texts("ask"), QStringList({"对于当前单据，上边距数值过小，需要软件自动调整吗？"}));
    EXPECT_EQ(prompter.texts("message"), QStringList({"软件调整上边距为1250！"}));
    EXPECT_EQ(record.Top_Margin(), 1250);
    EXPECT_EQ(child<QLineEdit>(*w, "Edit4")->text(), "1250");
    EXPECT_EQ(margins.back(), std::make_pair(30, 1250)) << "the main window's spin boxes follow";
    EXPECT_TRUE(record.Auto_SetPrinter());
    EXPECT_TRUE(child<QCheckBox>(*w, "CheckBox1")->isChecked());
    EXPECT_EQ(autoStates, std::vector<bool>{true});
    EXPECT_EQ(record.JinZhi_Fangxiang(), 0);
    EXPECT_EQ(feeds, std::vector<int>{0});
    EXPECT_EQ(w->sheet()->size(), QSize(594, 420));
    EXPECT_EQ(w->chosenFeed(), 2);
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "Memo1")->toPlainText().contains("垂直进纸"));

    w->chooseFeed(1);
    EXPECT_EQ(record.JinZhi_Fangxiang(), 1);
    EXPECT_EQ(feeds.back(), 1);
}

TEST_F(PreviewFixture, AMissingInstructionPictureStopsTheClick)
{
    TestAppDir dir;
    dir.remove("set/支票激光上进90.jpg");
    prompter.answers = {true, true};
    auto w = open(dir);
    w->chooseFeed(3);
    ASSERT_EQ(prompter.texts("error").size(), 1);
    EXPECT_TRUE(prompter.texts("ask").isEmpty()) << "no margin check after the picture failed";
    EXPECT_EQ(record.Left_Margin(), 30);
    EXPECT_EQ(w->chosenFeed(), 0);
    EXPECT_EQ(w->sheet()->size(), QSize(594, 420)) << "the steps before the picture were done";
}

TEST_F(PreviewFixture, ZoomResizesTheSheetAndTheBillIsDrawnWhereThePreviewMapsIt)
{
    TestAppDir dir;
    auto w = open(dir);
    w->chooseFeed(1); // mode 1 with LM 30, TM 0 asks nothing
    ASSERT_TRUE(prompter.texts("ask").isEmpty());
    child<QComboBox>(*w, "ComboBox1")->setCurrentText("100%");
    EXPECT_EQ(w->sheet()->size(), QSize(1122, 793));

    child<QComboBox>(*w, "ComboBox1")->setCurrentText("50%");
    const QImage shot = w->sheet()->grab().toImage();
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
    EXPECT_EQ(inkIn(QRect(at - QPoint(40, 20), QSize(38, 18))), 0);
}

TEST_F(PreviewFixture, MarginBoxes)
{
    TestAppDir dir;
    auto w = open(dir);
    auto *edit3 = child<QLineEdit>(*w, "Edit3");
    edit3->clear();
    QTest::keyClicks(edit3, "-");
    EXPECT_EQ(record.Left_Margin(), 30) << "a number still being typed changes nothing";
    QTest::keyClicks(edit3, "25");
    EXPECT_EQ(record.Left_Margin(), -25);
    EXPECT_EQ(margins.back(), std::make_pair(-25, 0));

    edit3->selectAll();
    QTest::keyClicks(edit3, "1x");
    emit edit3->editingFinished();
    EXPECT_EQ(prompter.texts("message"), QStringList({"请输入正确数字！"}));
    EXPECT_EQ(record.Left_Margin(), 1) << "the margin keeps the last number typed";
    EXPECT_EQ(edit3->text(), "1");
}

TEST_F(PreviewFixture, AutomaticPaperBoxAndPrintButton)
{
    TestAppDir dir;
    auto w = open(dir);
    int prints = 0;
    w->printRequested = [&] { ++prints; };
    QTest::mouseClick(child<QCheckBox>(*w, "CheckBox1"), Qt::LeftButton);
    EXPECT_TRUE(record.Auto_SetPrinter());
    EXPECT_EQ(autoStates, std::vector<bool>{true});
    QTest::mouseClick(w->findChild<QWidget *>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(prints, 1);
}
