/*
 * Tests BillCanvas, which builds editors, check boxes and pick buttons for a bill template's items
 * on the panels of a CanvasHost. Each test fills a TemplateRecord through addItem or the record's
 * setters, calls rebuildCanvas, then finds the built widgets by object name or through the canvas
 * accessors. The canvas is created on first use, after SetUp has written the pick button picture,
 * so a test can remove that picture before it first touches the canvas. Print flags tie the record
 * and the widgets together both ways: ticking a box changes the record, and a rebuild reads the
 * flags back.
 */
#include "editor/BillCanvas.h"
#include "editor/CanvasRules.h"

#include "common/Gbk.h"
#include "support/CanvasHostWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's part the canvas lives in: the picture panel and the three
// group boxes of the print-item panel, shown offscreen.
class BillCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The canvas loads this picture for its pick buttons; without it a rebuild reports the
        // missing file.
        app.write("search.bmp", pickButtonBmp());
    }

    BillCanvas &canvas()
    {
        // Built on the first call so each test can prepare its files before construction; later
        // calls return the same canvas.
        if (!canvas_)
            canvas_ = std::make_unique<BillCanvas>(host, app.appDir(), prompter);
        return *canvas_;
    }

    void addItem(ItemGroup g, const QString &name, const ItemRect &r, bool flag = true)
    {
        // Appends the item as number count+1 in its group and raises the group's count to match.
        int k = record.count(g) + 1;
        record.setCount(g, k);
        record.setName(g, k, name);
        record.setRect(g, k, r);
        record.setFont(g, k, {QStringLiteral("宋体"), 10});
        // Payee items 1 to 30 use print flags 1 to 30, and remitter items 1 to 30 use flags 31 to
        // 60; remitter item 2, for example, sets flag 32. Items past the 30th have no flag, so for
        // them the flag argument is ignored.
        if (g == ItemGroup::Payee && k <= 30)
            record.setPrintFlag(k, flag);
        if (g == ItemGroup::Remitter && k <= 30)
            record.setPrintFlag(30 + k, flag);
    }

    template <class T> T *find(const QString &name) { return window.findChild<T *>(name); }

    TestAppDir app;
    ScriptedPrompter prompter;
    // The panel is 600 by 260. The clamped positions expected below are measured against this
    // size.
    CanvasHostWindow stage{QSize(600, 260)};
    QWidget &window = stage.window;
    CanvasHost &host = stage.host;
    TemplateRecord record;
    // Held by pointer so it can be made after SetUp. Declared last, it is destroyed before the
    // host widgets it built on.
    std::unique_ptr<BillCanvas> canvas_;
};

TEST_F(BillCanvasTest, ThirtyFivePayeeItemsGiveThirtyFiveEditorsAndThirtyCheckBoxes)
{
    // Unflagged, so items 1 to 30 start hidden, while items 31 to 35 have no flag that could hide
    // them.
    for (int k = 1; k <= 35; ++k)
        addItem(ItemGroup::Payee, QStringLiteral("项目%1").arg(k), {k * 10, 5, 40, 18}, false);
    canvas().rebuildCanvas(record);

    ASSERT_EQ(canvas().editors(ItemGroup::Payee).size(), 35);
    EXPECT_EQ(canvas().builtCount(ItemGroup::Payee), 35);
    // Check boxes stop at 30 because only the first 30 payee items have print flags.
    EXPECT_EQ(host.payeeItemsBox->findChildren<QCheckBox *>().size(), 30);
    EXPECT_EQ(canvas().checkBox(ItemGroup::Payee, 31), nullptr);
    for (int k = 1; k <= 35; ++k) {
        // Payee editors are named skr_Edit followed by their number, and index() gives the same
        // number back.
        ItemEdit *e = find<ItemEdit>(QStringLiteral("skr_Edit%1").arg(k));
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(e, canvas().editor(ItemGroup::Payee, k));
        EXPECT_EQ(e->index(), k);
        EXPECT_EQ(e->parentWidget(), host.billPanel);
        // Unflagged items are hidden, but items past the 30th have no flag.
        EXPECT_EQ(e->isVisible(), k > 30) << k;
        // Each editor starts out showing its item name, which is also its tooltip.
        EXPECT_EQ(e->text(), QStringLiteral("项目%1").arg(k));
        EXPECT_EQ(e->toolTip(), QStringLiteral("项目%1").arg(k));
    }
}

TEST_F(BillCanvasTest, EditorsTakePositionSizeAndFontWithTheMinimumSize)
{
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {12, 34, 0, 5});
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {-6, 40, 120, 22});
    record.setRemitterFont(1, {QStringLiteral("黑体"), 14});
    canvas().rebuildCanvas(record);

    ItemEdit *payee = canvas().editor(ItemGroup::Payee, 1);
    // A zero width and a height of 5 grow to 9 by 12 on screen; the position is kept.
    EXPECT_EQ(payee->geometry(), QRect(12, 34, 9, 12));
    EXPECT_EQ(record.payeeRect(1).Width, 0); // the record is not widened
    ItemEdit *remitter = canvas().editor(ItemGroup::Remitter, 1);
    // A negative left stays as it is: payee and remitter editors are not clamped into the panel.
    EXPECT_EQ(remitter->geometry(), QRect(-6, 40, 120, 22));
    EXPECT_EQ(remitter->font().family(), QStringLiteral("黑体"));
    // The remitter font set after addItem replaces the default 宋体 at 10 points.
    EXPECT_EQ(remitter->font().pointSize(), 14);
    EXPECT_EQ(payee->font().pointSize(), 10);
}

TEST_F(BillCanvasTest, UntickingHidesTheEditorAtOnceAndSetsTheFlag)
{
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("用途"), {10, 70, 80, 18}, false);
    canvas().rebuildCanvas(record);

    QCheckBox *payeeBox = find<QCheckBox>("skr_CheckBox1");
    ASSERT_NE(payeeBox, nullptr);
    EXPECT_EQ(payeeBox->text(), QStringLiteral("收款人全称"));
    EXPECT_TRUE(payeeBox->isChecked());
    // The click writes the flag into the record at once and hides the editor without a rebuild.
    payeeBox->click();
    EXPECT_FALSE(record.printFlag(1));
    EXPECT_FALSE(canvas().editor(ItemGroup::Payee, 1)->isVisible());

    // Remitter boxes are named hkr_CheckBox followed by the item number. Item 2 was added
    // unflagged, so its box and its editor both start off.
    QCheckBox *remitterBox = find<QCheckBox>("hkr_CheckBox2");
    ASSERT_NE(remitterBox, nullptr);
    EXPECT_FALSE(remitterBox->isChecked());
    EXPECT_FALSE(canvas().editor(ItemGroup::Remitter, 2)->isVisible());
    remitterBox->click();
    EXPECT_TRUE(record.printFlag(32));
    EXPECT_TRUE(canvas().editor(ItemGroup::Remitter, 2)->isVisible());
    EXPECT_TRUE(record.printFlag(31)); // the other remitter item is left alone

    // Called by the program rather than by a click, the box follows too.
    canvas().setRemitterItemPrinted(1, false);
    // setRemitterItemPrinted updates the check box as well as the editor.
    EXPECT_FALSE(find<QCheckBox>("hkr_CheckBox1")->isChecked());
    EXPECT_FALSE(canvas().editor(ItemGroup::Remitter, 1)->isVisible());
}

TEST_F(BillCanvasTest, CheckBoxesAreLaidOutInTheirGroupBoxAndWrap)
{
    // 10-byte names: 90 pixels each, so the tenth box starts the second line.
    for (int k = 1; k <= 12; ++k)
        addItem(ItemGroup::Remitter, QStringLiteral("汇款项目%1").arg(QChar(0x4E00 + k)), {0, 0, 30, 18});
    canvas().rebuildCanvas(record);
    // The first box sits at the group box's inner corner (8, 16) and takes the fixed
    // canvas::CheckBoxHeight.
    EXPECT_EQ(canvas().checkBox(ItemGroup::Remitter, 1)->geometry(), QRect(8, 16, 90, canvas::CheckBoxHeight));
    // Box 9 starts at 728, which is 8 plus eight steps of 90, so the boxes sit side by side with
    // no gap.
    EXPECT_EQ(canvas().checkBox(ItemGroup::Remitter, 9)->pos(), QPoint(728, 16));
    // Box 10 wraps to the start of a second line, 24 pixels lower.
    EXPECT_EQ(canvas().checkBox(ItemGroup::Remitter, 10)->pos(), QPoint(8, 40));
    // 188 is 8 plus two steps of 90 along the second line.
    EXPECT_EQ(canvas().checkBox(ItemGroup::Remitter, 12)->pos(), QPoint(188, 40));
    EXPECT_EQ(canvas().checkBox(ItemGroup::Remitter, 12)->parentWidget(), host.remitterItemsBox);
}

TEST_F(BillCanvasTest, AccountPickButtonNeedsAPickSetWhoseFirstNameIsTheItem)
{
    const QString name = QStringLiteral("收款人全称");
    addItem(ItemGroup::Payee, name, {10, 10, 80, 18});
    addItem(ItemGroup::Payee, QStringLiteral("收款人帐号"), {10, 40, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {10, 70, 60, 18});
    record.setPayeePickSetName(1, name);
    // The pick set's first name matches the item, but its count is zero, so no payee pick button
    // is built.
    record.setPayeePickSetCount(0);
    record.setRemitterPickSetName(1, QStringLiteral("付款人全称"));
    // The remitter pick set has a count of 2 and its first name is 付款人全称, so that item gets a
    // button.
    record.setRemitterPickSetCount(2);
    canvas().rebuildCanvas(record);

    EXPECT_EQ(canvas().accountButton(ItemGroup::Payee, 1), nullptr);
    // Item 2's name is not the pick set's first name, so it gets no button either.
    EXPECT_EQ(canvas().accountButton(ItemGroup::Payee, 2), nullptr);
    QToolButton *remitterPick = find<QToolButton>("hkr_Account1");
    ASSERT_NE(remitterPick, nullptr);
    EXPECT_TRUE(remitterPick->isVisible());
    // The 18 by 20 button sits at the field's right edge, at 10 plus 60.
    EXPECT_EQ(remitterPick->geometry(), QRect(70, 70, 18, 20));
    // The icon comes from the search.bmp written in SetUp.
    EXPECT_FALSE(remitterPick->icon().isNull());

    // With a count of one, the payee pick set takes effect at the next rebuild.
    record.setPayeePickSetCount(1);
    canvas().rebuildCanvas(record);
    ASSERT_NE(canvas().accountButton(ItemGroup::Payee, 1), nullptr);
    EXPECT_TRUE(canvas().accountButton(ItemGroup::Payee, 1)->isVisible());
    EXPECT_EQ(canvas().accountButton(ItemGroup::Payee, 2), nullptr);
    // Exactly two tool buttons remain: the rebuild removed the old ones and made one for each
    // side.
    EXPECT_EQ(host.billPanel->findChildren<QToolButton *>().size(), 2);

    std::vector<std::pair<ItemGroup, int>> clicks;
    // accountPickClicked carries the group and the item number of the button pressed.
    QObject::connect(&canvas(), &BillCanvas::accountPickClicked,
                     [&](ItemGroup g, int k) { clicks.emplace_back(g, k); });
    canvas().accountButton(ItemGroup::Payee, 1)->click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(ItemGroup::Payee, 1));
}

// A field touching the picture's edge keeps its pick buttons whole on the
// panel, beside the field where there is room, and on it when the panel
// shrinks.
TEST_F(BillCanvasTest, PickButtonsOfFieldsAtThePicturesEdgeLieWholeOnThePanel)
{
    // single.dat lists 收款人全称, so that field also gets a single-choice button, placed where its
    // pick button is.
    app.write("set/single.dat", gbk::encode(QStringLiteral("收款人全称\r\n")));
    // The payee field ends at 600, the panel's right edge, so there is no room to its right.
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {520, 10, 80, 18});
    // The remitter field spans the full width at the panel's bottom.
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {0, 245, 600, 18});
    record.setPayeePickSetName(1, QStringLiteral("收款人全称"));
    record.setPayeePickSetCount(1);
    record.setRemitterPickSetName(1, QStringLiteral("付款人全称"));
    record.setRemitterPickSetCount(1);
    canvas().rebuildCanvas(record);

    QToolButton *payeeButtons[] = {canvas().accountButton(ItemGroup::Payee, 1), canvas().singleButton(ItemGroup::Payee, 1)};
    QToolButton *remitterButton = canvas().accountButton(ItemGroup::Remitter, 1);
    ASSERT_TRUE(payeeButtons[0] && payeeButtons[1] && remitterButton);
    for (QToolButton *b : payeeButtons) {
        EXPECT_EQ(b->geometry(), QRect(502, 10, 18, 20)); // left of the field, clear of it
        EXPECT_TRUE(b->isVisible());
    }
    // A full-width field has no room on either side, so its button lies on the field, at the
    // panel's bottom-right corner: 600 minus 18 and 260 minus 20.
    EXPECT_EQ(remitterButton->geometry(), QRect(582, 240, 18, 20));

    // Shrinking the panel moves the buttons inward so they stay whole. Growing it back returns the
    // payee buttons to where they started.
    for (QSize panel : {QSize(400, 200), QSize(600, 260)}) {
        host.billPanel->resize(panel);
        for (QToolButton *b : {payeeButtons[0], payeeButtons[1], remitterButton})
            EXPECT_TRUE(QRect(QPoint(0, 0), panel).contains(b->geometry())) << b->objectName().toStdString();
    }
    EXPECT_EQ(payeeButtons[0]->geometry(), QRect(502, 10, 18, 20));
}

TEST_F(BillCanvasTest, SingleChoiceButtonForTheNamesOfSingleDat)
{
    // single.dat holds GBK lines naming the items that get a single-choice button, here 用途 and
    // 付款人全称.
    app.write("set/single.dat", gbk::encode(QStringLiteral("用途\r\n付款人全称\r\n")));
    addItem(ItemGroup::Payee, QStringLiteral("用途"), {10, 10, 80, 18});
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {10, 70, 80, 18});
    canvas().rebuildCanvas(record);
    ASSERT_NE(find<QToolButton>("skr_Single1"), nullptr);
    EXPECT_TRUE(find<QToolButton>("skr_Single1")->isVisible());
    // 收款人全称 is not listed in single.dat, so payee item 2 gets no button.
    EXPECT_EQ(find<QToolButton>("skr_Single2"), nullptr);
    ASSERT_NE(find<QToolButton>("hkr_Single1"), nullptr);
    EXPECT_TRUE(find<QToolButton>("hkr_Single1")->isVisible());
    // The single-choice button sits right of its field, at 10 plus 80.
    EXPECT_EQ(find<QToolButton>("hkr_Single1")->geometry(), QRect(90, 70, 18, 20));

    std::vector<std::pair<ItemGroup, int>> clicks;
    QObject::connect(&canvas(), &BillCanvas::singlePickClicked,
                     [&](ItemGroup g, int k) { clicks.emplace_back(g, k); });
    find<QToolButton>("hkr_Single1")->click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(ItemGroup::Remitter, 1));

    // With single.dat gone, the next rebuild reads no names and drops the buttons.
    app.remove("set/single.dat");
    canvas().rebuildCanvas(record);
    EXPECT_TRUE(canvas().singleChoiceNames().isEmpty());
    EXPECT_EQ(find<QToolButton>("skr_Single1"), nullptr);
}

TEST_F(BillCanvasTest, SerialNumberItemIsReadOnlyEmptyAndKeptOutOfTheNameDisplay)
{
    // The item named 打印序号 is built read-only and empty.
    addItem(ItemGroup::Payee, QStringLiteral("打印序号"), {10, 10, 80, 18});
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("年"), {10, 70, 30, 18});
    canvas().rebuildCanvas(record);
    ItemEdit *serial = canvas().editor(ItemGroup::Payee, 1);
    EXPECT_TRUE(serial->isReadOnly());
    EXPECT_TRUE(serial->text().isEmpty());
    EXPECT_FALSE(canvas().editor(ItemGroup::Payee, 2)->isReadOnly());

    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
        for (ItemEdit *e : canvas().editors(g))
            e->setText(QStringLiteral("x"));
    // The serial field is emptied so the test can see that showing names leaves it empty.
    serial->setText(QString());
    EXPECT_FALSE(canvas().namesShown());
    // showItemNames writes each item's name into its editor, leaving the serial field empty.
    canvas().showItemNames();
    EXPECT_TRUE(canvas().namesShown());
    EXPECT_TRUE(serial->text().isEmpty());
    EXPECT_EQ(canvas().editor(ItemGroup::Payee, 2)->text(), QStringLiteral("收款人全称"));
    EXPECT_EQ(canvas().editor(ItemGroup::Remitter, 1)->text(), QStringLiteral("年"));
}

TEST_F(BillCanvasTest, NeverMoreEditorsThanTheCapacity)
{
    // count is what the record claims and rows is the attached table's row count; items and
    // builtRows are what the canvas should build.
    struct Case {
        ItemGroup g;
        int count, rows, items, builtRows;
    } cases[] = {
        {ItemGroup::Payee, 70, 0, 60, 1},          {ItemGroup::Remitter, 61, 0, 60, 1},
        {ItemGroup::DigitBoxes1, 100, 0, 30, 1},    {ItemGroup::DigitBoxes2, 31, 0, 30, 1},
        {ItemGroup::PasswordBoxes1, 40, 0, 30, 1},        {ItemGroup::PasswordBoxes2, -2, 0, 0, 1},
        {ItemGroup::CapitalBoxes, 21, 0, 20, 1},        {ItemGroup::AttachedTable1, 31, 11, 30, 10},
        {ItemGroup::AttachedTable1DigitBoxes, 31, 11, 30, 11}, {ItemGroup::AttachedTable2, 2, 3, 2, 3},
        {ItemGroup::AttachedTable2DigitBoxes, 2, 3, 2, 3},
    };
    // All counts are set first and built in one rebuild, so each group is checked with the others
    // present.
    for (const Case &c : cases) {
        record.setCount(c.g, c.count);
        if (c.g == ItemGroup::AttachedTable1 || c.g == ItemGroup::AttachedTable1DigitBoxes)
            record.setAttachedTable1Rows(c.rows);
        if (c.g == ItemGroup::AttachedTable2 || c.g == ItemGroup::AttachedTable2DigitBoxes)
            record.setAttachedTable2Rows(c.rows);
    }
    canvas().rebuildCanvas(record);
    // In this table, payee and remitter stop at 60 items, digit and password groups at 30, and
    // capital boxes at 20. Attached table 1 stops at 30 items by 10 rows while its digit boxes get
    // all 11 rows. A negative count builds nothing, and a zero row count still gives one row.
    for (const Case &c : cases) {
        SCOPED_TRACE(canvas::groupKey(c.g).toStdString());
        EXPECT_EQ(canvas().builtCount(c.g), c.items);
        EXPECT_EQ(canvas().builtRows(c.g), c.builtRows);
        EXPECT_EQ(canvas().editors(c.g).size(), c.items * c.builtRows);
        EXPECT_EQ(record.count(c.g), c.count); // the record keeps its count
    }
    // Attached-table editors are named with the row and then the item: item 30 of row 10 is
    // fb1_Edit10_30.
    EXPECT_EQ(canvas().editor(ItemGroup::AttachedTable1, 30, 10)->objectName(), QStringLiteral("fb1_Edit10_30"));
    EXPECT_EQ(canvas().editor(ItemGroup::AttachedTable1, 31, 1), nullptr);
    EXPECT_EQ(canvas().editor(ItemGroup::AttachedTable1, 1, 11), nullptr);
}

TEST_F(BillCanvasTest, BoxGroupsTakeTheirLookHintLengthAndFirstText)
{
    record.setDigitBoxes1Count(2);
    record.setDigitBoxes2Count(1);
    record.setPasswordBoxes1Count(1);
    record.setCapitalBoxesCount(3);
    record.setCapitalBoxesRect(1, {100, 200, 20, 22});
    // A 5 by 5 rect for the third capital box; the built editor takes the size of box 1 instead.
    record.setCapitalBoxesRect(3, {140, 201, 5, 5});
    record.setAttachedTable2DigitBoxesCount(2);
    record.setAttachedTable2Rows(2);
    // A row space of 250 moves each later row down by 25 mm, which the check on row 2 turns into
    // pixels.
    record.setAttachedTable2RowSpace(250);
    record.setAttachedTable2DigitBoxesRect(1, {10, 100, 14, 16});
    // As with the capital boxes, the second box's 3 by 3 size is replaced by the first box's size.
    record.setAttachedTable2DigitBoxesRect(2, {30, 100, 3, 3});
    record.setAttachedTable2DigitBoxesFont(1, {QStringLiteral("楷体"), 11});
    record.setAttachedTable2Font(1, {QStringLiteral("黑体"), 9}); // the attached items' font, not the boxes'
    record.setAttachedTable2DigitBoxesFont(2, {QStringLiteral("黑体"), 9}); // the boxes share entry 1
    // Flag 61 shows digit-box group one and flag 62 group two, so XiaoXie1 is visible and XiaoXie2
    // is hidden.
    record.setPrintFlag(61, true);
    record.setPrintFlag(62, false);
    canvas().rebuildCanvas(record);

    const QColor aqua(0, 255, 255);
    ItemEdit *digitBox = find<ItemEdit>("XiaoXie1_Edit2");
    ASSERT_NE(digitBox, nullptr);
    EXPECT_FALSE(digitBox->hasFrame());
    // Digit boxes have no frame and an aqua background; password boxes keep their frame.
    EXPECT_EQ(digitBox->palette().color(QPalette::Base), aqua);
    // Each digit box holds at most two characters, and its tooltip names its group and number.
    EXPECT_EQ(digitBox->maxLength(), 2);
    EXPECT_EQ(digitBox->toolTip(), QStringLiteral("①小写金额位：2"));
    EXPECT_TRUE(digitBox->isVisible());
    EXPECT_TRUE(digitBox->text().isEmpty());
    EXPECT_FALSE(find<ItemEdit>("XiaoXie2_Edit1")->isVisible());
    EXPECT_EQ(find<ItemEdit>("Mima1_Edit1")->maxLength(), 1);
    EXPECT_TRUE(find<ItemEdit>("Mima1_Edit1")->hasFrame());

    ItemEdit *capitalBox = find<ItemEdit>("DaXie_Edit3");
    ASSERT_NE(capitalBox, nullptr);
    // A capital box shows its own number as its first text.
    EXPECT_EQ(capitalBox->text(), QStringLiteral("3"));
    EXPECT_EQ(capitalBox->geometry(), QRect(140, 201, 20, 22));
    EXPECT_FALSE(capitalBox->hasFrame());
    EXPECT_EQ(capitalBox->maxLength(), 2);

    ItemEdit *f = canvas().editor(ItemGroup::AttachedTable2DigitBoxes, 2, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("fb2_XiaoXie_Edit2_2"));
    EXPECT_EQ(f->geometry(), QRect(30, 194, 14, 16)); // 25 mm = 94.5 pixels: 94
    // The attached digit boxes take font entry 1 of their own group, not the attached items' font.
    EXPECT_EQ(f->font().family(), QStringLiteral("楷体"));
    EXPECT_EQ(f->toolTip(), QStringLiteral("附表①小写金额位：2  2"));
    EXPECT_EQ(f->row(), 2);
}

TEST_F(BillCanvasTest, OneGroupCheckBoxShowsAndHidesGroupOne)
{
    record.setDigitBoxes1Count(3);
    record.setPrintFlag(61, false);
    canvas().rebuildCanvas(record);
    // One check box named digitBoxes1CheckBox stands for all of group one and sits in the
    // other-items box.
    QCheckBox *box = find<QCheckBox>("digitBoxes1CheckBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("一组小写金额"));
    EXPECT_EQ(box->parentWidget(), host.otherItemsBox);
    EXPECT_FALSE(box->isChecked());
    // Each click flips flag 61 and the visibility of every box in the group.
    box->click();
    EXPECT_TRUE(record.printFlag(61));
    for (ItemEdit *e : canvas().editors(ItemGroup::DigitBoxes1))
        EXPECT_TRUE(e->isVisible());
    box->click();
    EXPECT_FALSE(record.printFlag(61));
    EXPECT_FALSE(canvas().editor(ItemGroup::DigitBoxes1, 3)->isVisible());

    // After a rebuild the same box follows the record's flag, and no second box is made.
    record.setPrintFlag(61, true);
    canvas().rebuildCanvas(record);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(window.findChildren<QCheckBox *>("digitBoxes1CheckBox").size(), 1);
}

TEST_F(BillCanvasTest, MissingPictureIsReportedOnceAndTheCanvasIsComplete)
{
    // Removed before canvas() first runs, so the canvas never finds the picture.
    app.remove("search.bmp");
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::Remitter, QStringLiteral("付款人全称"), {10, 40, 80, 18});
    record.setRemitterPickSetName(1, QStringLiteral("付款人全称"));
    record.setRemitterPickSetCount(1);
    record.setCapitalBoxesCount(4);
    canvas().rebuildCanvas(record);
    // Two rebuilds but only one message: the missing picture is reported at the first rebuild
    // only.
    canvas().rebuildCanvas(record);

    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].contains("search.bmp"));
    EXPECT_EQ(canvas().editors(ItemGroup::Remitter).size(), 1);
    EXPECT_EQ(canvas().editors(ItemGroup::CapitalBoxes).size(), 4);
    QToolButton *pick = canvas().accountButton(ItemGroup::Remitter, 1);
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isVisible());
    // The pick button is still built and shown, only without an icon.
    EXPECT_TRUE(pick->icon().isNull());
}

TEST_F(BillCanvasTest, RebuildReplacesEverythingAndFreeEmptiesTheCanvas)
{
    addItem(ItemGroup::Payee, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::Payee, QStringLiteral("用途"), {10, 40, 80, 18});
    record.setPayeePickSetName(1, QStringLiteral("收款人全称"));
    record.setPayeePickSetCount(1);
    record.setPasswordBoxes1Count(6);
    canvas().rebuildCanvas(record);
    int builds = 0;
    // Connected after the first rebuild, so only the second one is counted.
    QObject::connect(&canvas(), &BillCanvas::built, [&] { ++builds; });

    // Lowering the count to 1 must remove payee item 2's editor and check box and leave the rest.
    record.setPayeeCount(1);
    canvas().rebuildCanvas(record);
    EXPECT_EQ(builds, 1);
    // One payee editor plus the six password boxes remain; item 1 keeps its pick set, so its
    // button stays.
    EXPECT_EQ(host.billPanel->findChildren<ItemEdit *>().size(), 1 + 6);
    EXPECT_EQ(host.billPanel->findChildren<QToolButton *>().size(), 1);
    EXPECT_EQ(host.payeeItemsBox->findChildren<QCheckBox *>().size(), 1);
    EXPECT_EQ(find<ItemEdit>("skr_Edit2"), nullptr);
    EXPECT_TRUE(host.billPanel->isVisible());
    EXPECT_TRUE(canvas().editor(ItemGroup::PasswordBoxes1, 6)->isVisible());

    // clearCanvas removes every built editor, tool button and item check box, and resets every
    // built count to zero.
    canvas().clearCanvas();
    EXPECT_TRUE(host.billPanel->findChildren<ItemEdit *>().isEmpty());
    EXPECT_TRUE(host.billPanel->findChildren<QToolButton *>().isEmpty());
    EXPECT_TRUE(host.payeeItemsBox->findChildren<QCheckBox *>().isEmpty());
    for (ItemGroup g : AllItemGroups) {
        EXPECT_EQ(canvas().builtCount(g), 0);
        EXPECT_TRUE(canvas().editors(g).isEmpty());
    }
    // The group-one check box is kept by clearCanvas.
    EXPECT_NE(find<QCheckBox>("digitBoxes1CheckBox"), nullptr);
}

TEST_F(BillCanvasTest, GroupTwoIsClampedIntoThePanel)
{
    // Group two's boxes are clamped into the panel and group one's are not, while the record keeps
    // the rects as they were given.
    record.setDigitBoxes2Count(2);
    record.setDigitBoxes2Rect(1, {-20, 500, 10, 15});
    record.setDigitBoxes2Rect(2, {900, -9, 10, 15});
    record.setDigitBoxes1Count(1);
    record.setDigitBoxes1Rect(1, {-20, 500, 10, 15});
    canvas().rebuildCanvas(record);
    // A left below zero goes to 0 and a top past the bottom goes to 242; a left past the right
    // edge goes to 588 and a top above zero goes to 0.
    EXPECT_EQ(canvas().editor(ItemGroup::DigitBoxes2, 1)->pos(), QPoint(0, 242));
    EXPECT_EQ(canvas().editor(ItemGroup::DigitBoxes2, 2)->pos(), QPoint(588, 0));
    EXPECT_EQ(canvas().editor(ItemGroup::DigitBoxes1, 1)->pos(), QPoint(-20, 500));
    EXPECT_EQ(record.digitBoxes2Rect(2).Left, 900);
}

} // namespace

namespace {

// The canvas keeps the panel hidden while it rebuilds; the scroll box around
// the panel must not jump back to the top-left corner because of it.
TEST_F(BillCanvasTest, RebuildKeepsTheScrollPosition)
{
    // The scroll area is a child of the window, which owns and deletes it; setWidget moves the
    // panel into the scroll area.
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 300, 200);
    scroll->setWidgetResizable(false);
    // The panel is larger than the 300 by 200 view, so both scroll bars have a range.
    host.billPanel->resize(1200, 800);
    scroll->setWidget(host.billPanel);
    scroll->show();
    record.setPasswordBoxes1Count(3);
    canvas().rebuildCanvas(record);
    // Lets the scroll area take in the panel's size before the scroll values are set.
    QCoreApplication::processEvents();
    scroll->horizontalScrollBar()->setValue(150);
    scroll->verticalScrollBar()->setValue(120);

    // The second rebuild hides and shows the panel again, and the scroll values must come through
    // unchanged.
    canvas().rebuildCanvas(record);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 150);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 120);
    EXPECT_TRUE(host.billPanel->isVisible());
}

} // namespace
