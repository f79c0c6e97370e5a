#include "editor/FontSizeDialog.h"

#include "MoverCanvas.h"
#include "common/Gbk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

class FontSizeDialogTest : public ::testing::Test, protected MoverCanvas {
protected:
    // Opens the dialog on item k of g and lets `work` operate it; closes it
    // with "返回".
    void open(ItemGroup g, int k, std::function<void(QDialog &)> work)
    {
        prompter.dialogs.push_back([work](QDialog &d) {
            work(d);
            d.findChild<QPushButton *>("Button1")->click();
            return d.result();
        });
        showFontSizeDialog(prompter, *canvas, record, g, k);
        EXPECT_TRUE(prompter.dialogs.empty());
    }
    static QSpinBox *spin(QDialog &d, const char *name) { return d.findChild<QSpinBox *>(name); }
    static QLineEdit *field(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(name); }
};

TEST_F(FontSizeDialogTest, ShowsTheItemsFontAndSize)
{
    record.set_Mima1_Font(2, {u("黑体"), 11});
    open(ItemGroup::Mima1, 2, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u("调整打印内容宽度、高度、字体"));
        EXPECT_EQ(field(d, "Edit1")->text(), u("黑体"));
        EXPECT_EQ(field(d, "Edit2")->text(), "11");
        EXPECT_EQ(field(d, "Edit3")->text(), "12");
        EXPECT_EQ(field(d, "Edit4")->text(), "16");
        EXPECT_EQ(spin(d, "UpDown1")->minimum(), 8);
        EXPECT_EQ(spin(d, "UpDown2")->minimum(), 9);
        EXPECT_EQ(spin(d, "UpDown2")->maximum(), 1000);
    });
}

TEST_F(FontSizeDialogTest, APasswordBoxsWidthChangesItsWholeGroup)
{
    open(ItemGroup::Mima1, 2, [](QDialog &d) {
        spin(d, "UpDown1")->stepUp();
        spin(d, "UpDown1")->stepUp();
        spin(d, "UpDown2")->stepDown();
    });
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(edit(ItemGroup::Mima1, j)->size(), QSize(14, 15));
        EXPECT_EQ(record.Mima1_Rect(j), (ItemRect{300 + 14 * (j - 1), 100, 14, 15}));
    }
    EXPECT_EQ(edit(ItemGroup::Mima2, 1)->width(), 12);
    EXPECT_EQ(record.Mima2_Rect(1).Width, 12);
}

TEST_F(FontSizeDialogTest, TypingASizeAppliesNothingTheArrowsDo)
{
    open(ItemGroup::skr, 1, [](QDialog &d) {
        QLineEdit *width = field(d, "Edit3");
        width->selectAll();
        QTest::keyClicks(width, "200");
        QTest::keyClick(width, Qt::Key_Return);
    });
    EXPECT_EQ(edit(ItemGroup::skr, 1)->width(), 80);
    EXPECT_EQ(record.skr_Rect(1).Width, 80);

    open(ItemGroup::skr, 1, [](QDialog &d) { spin(d, "UpDown1")->stepUp(); });
    EXPECT_EQ(edit(ItemGroup::skr, 1)->width(), 81);
    EXPECT_EQ(record.skr_Rect(1), (ItemRect{2, 10, 81, 20}));
    // Both pick buttons go to the new right edge; the other item stays.
    EXPECT_EQ(canvas->accountButton(ItemGroup::skr, 1)->pos(), QPoint(83, 10));
    EXPECT_EQ(canvas->singleButton(ItemGroup::skr, 1)->pos(), QPoint(83, 10));
    EXPECT_EQ(record.skr_Rect(2).Width, 80);
}

TEST_F(FontSizeDialogTest, TheWidthStopsAtEight)
{
    record.set_DaXie_Rect(1, {400, 150, 9, 18});
    canvas->Create_Edit_Label(record);
    open(ItemGroup::DaXie, 3, [](QDialog &d) {
        EXPECT_EQ(spin(d, "UpDown1")->value(), 9);
        spin(d, "UpDown1")->stepDown();
        spin(d, "UpDown1")->stepDown();
        EXPECT_EQ(spin(d, "UpDown1")->value(), 8);
    });
    EXPECT_EQ(record.DaXie_Rect(1).Width, 8);
    EXPECT_EQ(record.DaXie_Rect(3).Width, 16); // the boxes take their size from box 1
    EXPECT_EQ(edit(ItemGroup::DaXie, 3)->width(), 9); // never narrower than 9 on the canvas
}

TEST_F(FontSizeDialogTest, AnAttachedItemsFontChangesItsColumnInEveryRow)
{
    const QString longName = u("宋体宋体宋体宋体宋体宋体"); // 24 GBK bytes
    QFont chosen;
    chosen.setFamilies({longName});
    chosen.setPointSize(14);
    prompter.fonts.push_back(chosen);
    open(ItemGroup::fb1, 3, [&](QDialog &d) {
        QTest::mouseClick(field(d, "Edit1"), Qt::LeftButton);
        EXPECT_EQ(field(d, "Edit1")->text(), longName);
        EXPECT_EQ(field(d, "Edit2")->text(), "14");
    });
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(edit(ItemGroup::fb1, 3, row)->font().family(), longName);
        EXPECT_EQ(edit(ItemGroup::fb1, 3, row)->font().pointSize(), 14);
        EXPECT_EQ(edit(ItemGroup::fb1, 2, row)->font().pointSize(), 9);
    }
    EXPECT_EQ(record.fb1_Font(3), (ItemFont{u("宋体宋体宋体宋体宋体"), 14}));
    EXPECT_EQ(record.fb1_Font(2), (ItemFont{u("宋体"), 9}));
}

TEST_F(FontSizeDialogTest, CancellingTheFontChooserChangesNothing)
{
    const QByteArray before = record.bytes();
    const QFont font = edit(ItemGroup::XiaoXie1, 4)->font();
    open(ItemGroup::XiaoXie1, 4, [](QDialog &d) {
        QTest::mouseClick(field(d, "Edit2"), Qt::LeftButton);
        EXPECT_EQ(field(d, "Edit1")->text(), u("宋体"));
        EXPECT_EQ(field(d, "Edit2")->text(), "9");
    });
    EXPECT_EQ(prompter.texts("font").size(), 1);
    EXPECT_EQ(record.bytes(), before);
    EXPECT_EQ(edit(ItemGroup::XiaoXie1, 4)->font(), font);
}

TEST_F(FontSizeDialogTest, AttachedDigitsShareOneFontAndOneSize)
{
    QFont chosen;
    chosen.setFamilies({u("黑体")});
    chosen.setPointSize(12);
    prompter.fonts.push_back(chosen);
    open(ItemGroup::fb1_XiaoXie, 3, [](QDialog &d) {
        QTest::mouseClick(field(d, "Edit1"), Qt::LeftButton);
        spin(d, "UpDown2")->stepUp();
    });
    for (ItemEdit *e : canvas->editors(ItemGroup::fb1_XiaoXie)) {
        EXPECT_EQ(e->font().family(), u("黑体"));
        EXPECT_EQ(e->height(), 17);
    }
    // Shown from entry 1, so stored there, whichever box was clicked.
    EXPECT_EQ(record.fb1_XiaoXie_Font(1), (ItemFont{u("黑体"), 12}));
    EXPECT_EQ(record.fb1_XiaoXie_Font(3), (ItemFont{u("宋体"), 9}));
    EXPECT_EQ(record.fb1_XiaoXie_Rect(1).Height, 17);
    EXPECT_EQ(record.fb1_XiaoXie_Rect(3).Height, 16);
    EXPECT_EQ(record.fb1_Font(1), (ItemFont{u("宋体"), 9}));

    // The next build (another template and back, a count changed) takes the
    // boxes' font from that same entry, so the choice stays.
    canvas->Create_Edit_Label(record);
    ASSERT_EQ(canvas->editors(ItemGroup::fb1_XiaoXie).size(), 4 * 3);
    for (ItemEdit *e : canvas->editors(ItemGroup::fb1_XiaoXie)) {
        EXPECT_EQ(e->font().family(), u("黑体"));
        EXPECT_EQ(e->font().pointSize(), 12);
    }
    EXPECT_EQ(edit(ItemGroup::fb1, 1)->font().family(), u("宋体")) << "the attached items keep theirs";
}

} // namespace
