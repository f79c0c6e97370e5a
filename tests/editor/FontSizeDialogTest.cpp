/*
 * Drives the font and size dialog on a prepared canvas and record, and checks which entries and
 * editors each change reaches. open() queues a scripted handler on the prompter, runs
 * showFontSizeDialog on one item, and has the handler operate the dialog and then close it with
 * its back button. Width and height change only through the spin box arrows, and the font changes
 * only through the prompter's font chooser. Afterwards each test compares the canvas editors with
 * the stored record, since some groups share one size or font across boxes and rows.
 */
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
        // The handler runs inside the dialog's own loop, and its return value stands as the
        // dialog's result.
        prompter.dialogs.push_back([work](QDialog &d) {
            work(d);
            d.findChild<QPushButton *>("backButton")->click();
            return d.result();
        });
        showFontSizeDialog(prompter, *canvas, record, g, k);
        // An empty queue proves that the dialog was actually shown and consumed the handler.
        EXPECT_TRUE(prompter.dialogs.empty());
    }
    static QSpinBox *spin(QDialog &d, const char *name) { return d.findChild<QSpinBox *>(name); }
    static QLineEdit *field(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(name); }
};

TEST_F(FontSizeDialogTest, ShowsTheItemsFontAndSize)
{
    record.setPasswordBoxes1Font(2, {u("黑体"), 11});
    open(ItemGroup::PasswordBoxes1, 2, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u("调整打印内容宽度、高度、字体"));
        EXPECT_EQ(field(d, "fontNameEdit")->text(), u("黑体"));
        EXPECT_EQ(field(d, "fontSizeEdit")->text(), "11");
        // Width 12 and height 16 are read from the item's rectangle; the spin boxes floor at 8
        // wide and 9 high and cap the height at 1000.
        EXPECT_EQ(field(d, "widthEdit")->text(), "12");
        EXPECT_EQ(field(d, "heightEdit")->text(), "16");
        EXPECT_EQ(spin(d, "widthBox")->minimum(), 8);
        EXPECT_EQ(spin(d, "heightBox")->minimum(), 9);
        EXPECT_EQ(spin(d, "heightBox")->maximum(), 1000);
    });
}

TEST_F(FontSizeDialogTest, APasswordBoxsWidthChangesItsWholeGroup)
{
    open(ItemGroup::PasswordBoxes1, 2, [](QDialog &d) {
        // Two steps up and one down take the boxes from 12 × 16 to 14 × 15, and every box of the
        // group takes the new size.
        spin(d, "widthBox")->stepUp();
        spin(d, "widthBox")->stepUp();
        spin(d, "heightBox")->stepDown();
    });
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(edit(ItemGroup::PasswordBoxes1, j)->size(), QSize(14, 15));
        // The stored lefts stay 14 apart, and the other password group keeps its width of 12.
        EXPECT_EQ(record.passwordBoxes1Rect(j), (ItemRect{300 + 14 * (j - 1), 100, 14, 15}));
    }
    EXPECT_EQ(edit(ItemGroup::PasswordBoxes2, 1)->width(), 12);
    EXPECT_EQ(record.passwordBoxes2Rect(1).Width, 12);
}

TEST_F(FontSizeDialogTest, TypingASizeAppliesNothingTheArrowsDo)
{
    open(ItemGroup::Payee, 1, [](QDialog &d) {
        QLineEdit *width = field(d, "widthEdit");
        width->selectAll();
        // A typed width followed by Return leaves both the editor and the record at 80.
        QTest::keyClicks(width, "200");
        QTest::keyClick(width, Qt::Key_Return);
    });
    EXPECT_EQ(edit(ItemGroup::Payee, 1)->width(), 80);
    EXPECT_EQ(record.payeeRect(1).Width, 80);

    open(ItemGroup::Payee, 1, [](QDialog &d) { spin(d, "widthBox")->stepUp(); });
    EXPECT_EQ(edit(ItemGroup::Payee, 1)->width(), 81);
    // One arrow step makes the width 81, so the right edge is at 2 + 81 = 83, where both pick
    // buttons move.
    EXPECT_EQ(record.payeeRect(1), (ItemRect{2, 10, 81, 20}));
    // Both pick buttons go to the new right edge; the other item stays.
    EXPECT_EQ(canvas->accountButton(ItemGroup::Payee, 1)->pos(), QPoint(83, 10));
    EXPECT_EQ(canvas->singleButton(ItemGroup::Payee, 1)->pos(), QPoint(83, 10));
    EXPECT_EQ(record.payeeRect(2).Width, 80);
}

TEST_F(FontSizeDialogTest, TheWidthStopsAtEight)
{
    // Box 1 is set to width 9 and the canvas rebuilt, so the dialog opened on box 3 shows 9.
    record.setCapitalBoxesRect(1, {400, 150, 9, 18});
    canvas->rebuildCanvas(record);
    open(ItemGroup::CapitalBoxes, 3, [](QDialog &d) {
        EXPECT_EQ(spin(d, "widthBox")->value(), 9);
        // The second step down hits the floor of 8 and leaves the value at 8.
        spin(d, "widthBox")->stepDown();
        spin(d, "widthBox")->stepDown();
        EXPECT_EQ(spin(d, "widthBox")->value(), 8);
    });
    EXPECT_EQ(record.capitalBoxesRect(1).Width, 8);
    EXPECT_EQ(record.capitalBoxesRect(3).Width, 16); // the boxes take their size from box 1
    // The record accepts 8 while the canvas editor does not shrink below 9.
    EXPECT_EQ(edit(ItemGroup::CapitalBoxes, 3)->width(), 9); // never narrower than 9 on the canvas
}

TEST_F(FontSizeDialogTest, AnAttachedItemsFontChangesItsColumnInEveryRow)
{
    // The chosen family is 12 characters, 24 GBK bytes. The record keeps only the first 10
    // characters, while the editors show the whole name.
    const QString longName = u("宋体宋体宋体宋体宋体宋体"); // 24 GBK bytes
    QFont chosen;
    chosen.setFamilies({longName});
    chosen.setPointSize(14);
    prompter.fonts.push_back(chosen);
    // A click on the name field opens the font chooser, which takes the queued font; this item's
    // column changes in all 3 rows, and column 2 keeps size 9.
    open(ItemGroup::AttachedTable1, 3, [&](QDialog &d) {
        QTest::mouseClick(field(d, "fontNameEdit"), Qt::LeftButton);
        EXPECT_EQ(field(d, "fontNameEdit")->text(), longName);
        EXPECT_EQ(field(d, "fontSizeEdit")->text(), "14");
    });
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(edit(ItemGroup::AttachedTable1, 3, row)->font().family(), longName);
        EXPECT_EQ(edit(ItemGroup::AttachedTable1, 3, row)->font().pointSize(), 14);
        EXPECT_EQ(edit(ItemGroup::AttachedTable1, 2, row)->font().pointSize(), 9);
    }
    EXPECT_EQ(record.attachedTable1Font(3), (ItemFont{u("宋体宋体宋体宋体宋体"), 14}));
    EXPECT_EQ(record.attachedTable1Font(2), (ItemFont{u("宋体"), 9}));
}

TEST_F(FontSizeDialogTest, CancellingTheFontChooserChangesNothing)
{
    const QByteArray before = record.bytes();
    const QFont font = edit(ItemGroup::DigitBoxes1, 4)->font();
    open(ItemGroup::DigitBoxes1, 4, [](QDialog &d) {
        // With no font queued the chooser yields nothing, and the fields keep the old name and
        // size 9.
        QTest::mouseClick(field(d, "fontSizeEdit"), Qt::LeftButton);
        EXPECT_EQ(field(d, "fontNameEdit")->text(), u("宋体"));
        EXPECT_EQ(field(d, "fontSizeEdit")->text(), "9");
    });
    // One font request is recorded, and neither the bytes nor the editor font change.
    EXPECT_EQ(prompter.texts("font").size(), 1);
    EXPECT_EQ(record.bytes(), before);
    EXPECT_EQ(edit(ItemGroup::DigitBoxes1, 4)->font(), font);
}

TEST_F(FontSizeDialogTest, AttachedDigitsShareOneFontAndOneSize)
{
    QFont chosen;
    chosen.setFamilies({u("黑体")});
    chosen.setPointSize(12);
    prompter.fonts.push_back(chosen);
    open(ItemGroup::AttachedTable1DigitBoxes, 3, [](QDialog &d) {
        QTest::mouseClick(field(d, "fontNameEdit"), Qt::LeftButton);
        // The font change and one height step land in entry 1, although the dialog opened on box
        // 3, and all 4 boxes in all 3 rows show them.
        spin(d, "heightBox")->stepUp();
    });
    for (ItemEdit *e : canvas->editors(ItemGroup::AttachedTable1DigitBoxes)) {
        EXPECT_EQ(e->font().family(), u("黑体"));
        EXPECT_EQ(e->height(), 17);
    }
    // Shown from entry 1, so stored there, whichever box was clicked.
    EXPECT_EQ(record.attachedTable1DigitBoxesFont(1), (ItemFont{u("黑体"), 12}));
    EXPECT_EQ(record.attachedTable1DigitBoxesFont(3), (ItemFont{u("宋体"), 9}));
    EXPECT_EQ(record.attachedTable1DigitBoxesRect(1).Height, 17);
    EXPECT_EQ(record.attachedTable1DigitBoxesRect(3).Height, 16);
    EXPECT_EQ(record.attachedTable1Font(1), (ItemFont{u("宋体"), 9}));

    // The next build (another template and back, a count changed) takes the
    // boxes' font from that same entry, so the choice stays.
    canvas->rebuildCanvas(record);
    // A rebuild recreates the 4 × 3 boxes and reads their font from entry 1 again.
    ASSERT_EQ(canvas->editors(ItemGroup::AttachedTable1DigitBoxes).size(), 4 * 3);
    for (ItemEdit *e : canvas->editors(ItemGroup::AttachedTable1DigitBoxes)) {
        EXPECT_EQ(e->font().family(), u("黑体"));
        EXPECT_EQ(e->font().pointSize(), 12);
    }
    EXPECT_EQ(edit(ItemGroup::AttachedTable1, 1)->font().family(), u("宋体")) << "the attached items keep theirs";
}

} // namespace
