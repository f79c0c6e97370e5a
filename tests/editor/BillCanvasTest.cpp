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
        app.write("search.bmp", pickButtonBmp());
    }

    BillCanvas &canvas()
    {
        if (!canvas_)
            canvas_ = std::make_unique<BillCanvas>(host, app.appDir(), prompter);
        return *canvas_;
    }

    void addItem(ItemGroup g, const QString &name, const ItemRect &r, bool flag = true)
    {
        int k = record.count(g) + 1;
        record.setCount(g, k);
        record.setName(g, k, name);
        record.setRect(g, k, r);
        record.setFont(g, k, {QStringLiteral("宋体"), 10});
        if (g == ItemGroup::skr && k <= 30)
            record.set_Print_Flag(k, flag);
        if (g == ItemGroup::hkr && k <= 30)
            record.set_Print_Flag(30 + k, flag);
    }

    template <class T> T *find(const QString &name) { return window.findChild<T *>(name); }

    TestAppDir app;
    ScriptedPrompter prompter;
    CanvasHostWindow stage{QSize(600, 260)};
    QWidget &window = stage.window;
    CanvasHost &host = stage.host;
    DanJuCanShu record;
    std::unique_ptr<BillCanvas> canvas_;
};

TEST_F(BillCanvasTest, ThirtyFivePayeeItemsGiveThirtyFiveEditorsAndThirtyCheckBoxes)
{
    for (int k = 1; k <= 35; ++k)
        addItem(ItemGroup::skr, QStringLiteral("项目%1").arg(k), {k * 10, 5, 40, 18}, false);
    canvas().Create_Edit_Label(record);

    ASSERT_EQ(canvas().editors(ItemGroup::skr).size(), 35);
    EXPECT_EQ(canvas().builtCount(ItemGroup::skr), 35);
    EXPECT_EQ(host.GroupBox1->findChildren<QCheckBox *>().size(), 30);
    EXPECT_EQ(canvas().checkBox(ItemGroup::skr, 31), nullptr);
    for (int k = 1; k <= 35; ++k) {
        ItemEdit *e = find<ItemEdit>(QStringLiteral("skr_Edit%1").arg(k));
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(e, canvas().editor(ItemGroup::skr, k));
        EXPECT_EQ(e->index(), k);
        EXPECT_EQ(e->parentWidget(), host.Panel3);
        // Unflagged items are hidden, but items past the 30th have no flag.
        EXPECT_EQ(e->isVisible(), k > 30) << k;
        EXPECT_EQ(e->text(), QStringLiteral("项目%1").arg(k));
        EXPECT_EQ(e->toolTip(), QStringLiteral("项目%1").arg(k));
    }
}

TEST_F(BillCanvasTest, EditorsTakePositionSizeAndFontWithTheMinimumSize)
{
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {12, 34, 0, 5});
    addItem(ItemGroup::hkr, QStringLiteral("付款人全称"), {-6, 40, 120, 22});
    record.set_hkr_Font(1, {QStringLiteral("黑体"), 14});
    canvas().Create_Edit_Label(record);

    ItemEdit *payee = canvas().editor(ItemGroup::skr, 1);
    EXPECT_EQ(payee->geometry(), QRect(12, 34, 9, 12));
    EXPECT_EQ(record.skr_Rect(1).Width, 0); // the record is not widened
    ItemEdit *remitter = canvas().editor(ItemGroup::hkr, 1);
    EXPECT_EQ(remitter->geometry(), QRect(-6, 40, 120, 22));
    EXPECT_EQ(remitter->font().family(), QStringLiteral("黑体"));
    EXPECT_EQ(remitter->font().pointSize(), 14);
    EXPECT_EQ(payee->font().pointSize(), 10);
}

TEST_F(BillCanvasTest, UntickingHidesTheEditorAtOnceAndSetsTheFlag)
{
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("付款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("用途"), {10, 70, 80, 18}, false);
    canvas().Create_Edit_Label(record);

    QCheckBox *payeeBox = find<QCheckBox>("skr_CheckBox1");
    ASSERT_NE(payeeBox, nullptr);
    EXPECT_EQ(payeeBox->text(), QStringLiteral("收款人全称"));
    EXPECT_TRUE(payeeBox->isChecked());
    payeeBox->click();
    EXPECT_FALSE(record.Print_Flag(1));
    EXPECT_FALSE(canvas().editor(ItemGroup::skr, 1)->isVisible());

    QCheckBox *remitterBox = find<QCheckBox>("hkr_CheckBox2");
    ASSERT_NE(remitterBox, nullptr);
    EXPECT_FALSE(remitterBox->isChecked());
    EXPECT_FALSE(canvas().editor(ItemGroup::hkr, 2)->isVisible());
    remitterBox->click();
    EXPECT_TRUE(record.Print_Flag(32));
    EXPECT_TRUE(canvas().editor(ItemGroup::hkr, 2)->isVisible());
    EXPECT_TRUE(record.Print_Flag(31)); // the other remitter item is left alone

    // Called by the program rather than by a click, the box follows too.
    canvas().CheckBox2Click(1, false);
    EXPECT_FALSE(find<QCheckBox>("hkr_CheckBox1")->isChecked());
    EXPECT_FALSE(canvas().editor(ItemGroup::hkr, 1)->isVisible());
}

TEST_F(BillCanvasTest, CheckBoxesAreLaidOutInTheirGroupBoxAndWrap)
{
    // 10-byte names: 90 pixels each, so the tenth box starts the second line.
    for (int k = 1; k <= 12; ++k)
        addItem(ItemGroup::hkr, QStringLiteral("汇款项目%1").arg(QChar(0x4E00 + k)), {0, 0, 30, 18});
    canvas().Create_Edit_Label(record);
    EXPECT_EQ(canvas().checkBox(ItemGroup::hkr, 1)->geometry(), QRect(8, 16, 90, canvas::CheckBoxHeight));
    EXPECT_EQ(canvas().checkBox(ItemGroup::hkr, 9)->pos(), QPoint(728, 16));
    EXPECT_EQ(canvas().checkBox(ItemGroup::hkr, 10)->pos(), QPoint(8, 40));
    EXPECT_EQ(canvas().checkBox(ItemGroup::hkr, 12)->pos(), QPoint(188, 40));
    EXPECT_EQ(canvas().checkBox(ItemGroup::hkr, 12)->parentWidget(), host.GroupBox2);
}

TEST_F(BillCanvasTest, AccountPickButtonNeedsAPickSetWhoseFirstNameIsTheItem)
{
    const QString name = QStringLiteral("收款人全称");
    addItem(ItemGroup::skr, name, {10, 10, 80, 18});
    addItem(ItemGroup::skr, QStringLiteral("收款人帐号"), {10, 40, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("付款人全称"), {10, 70, 60, 18});
    record.set_skr_Select_Name(1, name);
    record.set_skr_Select_Count(0);
    record.set_hkr_Select_Name(1, QStringLiteral("付款人全称"));
    record.set_hkr_Select_Count(2);
    canvas().Create_Edit_Label(record);

    EXPECT_EQ(canvas().accountButton(ItemGroup::skr, 1), nullptr);
    EXPECT_EQ(canvas().accountButton(ItemGroup::skr, 2), nullptr);
    QToolButton *remitterPick = find<QToolButton>("hkr_Account1");
    ASSERT_NE(remitterPick, nullptr);
    EXPECT_TRUE(remitterPick->isVisible());
    EXPECT_EQ(remitterPick->geometry(), QRect(70, 70, 18, 20));
    EXPECT_FALSE(remitterPick->icon().isNull());

    record.set_skr_Select_Count(1);
    canvas().Create_Edit_Label(record);
    ASSERT_NE(canvas().accountButton(ItemGroup::skr, 1), nullptr);
    EXPECT_TRUE(canvas().accountButton(ItemGroup::skr, 1)->isVisible());
    EXPECT_EQ(canvas().accountButton(ItemGroup::skr, 2), nullptr);
    EXPECT_EQ(host.Panel3->findChildren<QToolButton *>().size(), 2);

    std::vector<std::pair<ItemGroup, int>> clicks;
    QObject::connect(&canvas(), &BillCanvas::accountPickClicked,
                     [&](ItemGroup g, int k) { clicks.emplace_back(g, k); });
    canvas().accountButton(ItemGroup::skr, 1)->click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(ItemGroup::skr, 1));
}

TEST_F(BillCanvasTest, SingleChoiceButtonForTheNamesOfSingleDat)
{
    app.write("set/single.dat", gbk::encode(QStringLiteral("用途\r\n付款人全称\r\n")));
    addItem(ItemGroup::skr, QStringLiteral("用途"), {10, 10, 80, 18});
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("付款人全称"), {10, 70, 80, 18});
    canvas().Create_Edit_Label(record);
    ASSERT_NE(find<QToolButton>("skr_Single1"), nullptr);
    EXPECT_TRUE(find<QToolButton>("skr_Single1")->isVisible());
    EXPECT_EQ(find<QToolButton>("skr_Single2"), nullptr);
    ASSERT_NE(find<QToolButton>("hkr_Single1"), nullptr);
    EXPECT_TRUE(find<QToolButton>("hkr_Single1")->isVisible());
    EXPECT_EQ(find<QToolButton>("hkr_Single1")->geometry(), QRect(90, 70, 18, 20));

    std::vector<std::pair<ItemGroup, int>> clicks;
    QObject::connect(&canvas(), &BillCanvas::singlePickClicked,
                     [&](ItemGroup g, int k) { clicks.emplace_back(g, k); });
    find<QToolButton>("hkr_Single1")->click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(ItemGroup::hkr, 1));

    app.remove("set/single.dat");
    canvas().Create_Edit_Label(record);
    EXPECT_TRUE(canvas().singleChoiceNames().isEmpty());
    EXPECT_EQ(find<QToolButton>("skr_Single1"), nullptr);
}

TEST_F(BillCanvasTest, SerialNumberItemIsReadOnlyEmptyAndKeptOutOfTheNameDisplay)
{
    addItem(ItemGroup::skr, QStringLiteral("打印序号"), {10, 10, 80, 18});
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {10, 40, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("年"), {10, 70, 30, 18});
    canvas().Create_Edit_Label(record);
    ItemEdit *serial = canvas().editor(ItemGroup::skr, 1);
    EXPECT_TRUE(serial->isReadOnly());
    EXPECT_TRUE(serial->text().isEmpty());
    EXPECT_FALSE(canvas().editor(ItemGroup::skr, 2)->isReadOnly());

    for (ItemGroup g : {ItemGroup::skr, ItemGroup::hkr})
        for (ItemEdit *e : canvas().editors(g))
            e->setText(QStringLiteral("x"));
    serial->setText(QString());
    EXPECT_FALSE(canvas().namesShown());
    canvas().set_Edit_Label();
    EXPECT_TRUE(canvas().namesShown());
    EXPECT_TRUE(serial->text().isEmpty());
    EXPECT_EQ(canvas().editor(ItemGroup::skr, 2)->text(), QStringLiteral("收款人全称"));
    EXPECT_EQ(canvas().editor(ItemGroup::hkr, 1)->text(), QStringLiteral("年"));
}

TEST_F(BillCanvasTest, NeverMoreEditorsThanTheCapacity)
{
    struct Case {
        ItemGroup g;
        int count, rows, items, builtRows;
    } cases[] = {
        {ItemGroup::skr, 70, 0, 60, 1},          {ItemGroup::hkr, 61, 0, 60, 1},
        {ItemGroup::XiaoXie1, 100, 0, 30, 1},    {ItemGroup::XiaoXie2, 31, 0, 30, 1},
        {ItemGroup::Mima1, 40, 0, 30, 1},        {ItemGroup::Mima2, -2, 0, 0, 1},
        {ItemGroup::DaXie, 21, 0, 20, 1},        {ItemGroup::fb1, 31, 11, 30, 10},
        {ItemGroup::fb1_XiaoXie, 31, 11, 30, 11}, {ItemGroup::fb2, 2, 3, 2, 3},
        {ItemGroup::fb2_XiaoXie, 2, 3, 2, 3},
    };
    for (const Case &c : cases) {
        record.setCount(c.g, c.count);
        if (c.g == ItemGroup::fb1 || c.g == ItemGroup::fb1_XiaoXie)
            record.set_fb1_Rows(c.rows);
        if (c.g == ItemGroup::fb2 || c.g == ItemGroup::fb2_XiaoXie)
            record.set_fb2_Rows(c.rows);
    }
    canvas().Create_Edit_Label(record);
    for (const Case &c : cases) {
        SCOPED_TRACE(canvas::groupKey(c.g).toStdString());
        EXPECT_EQ(canvas().builtCount(c.g), c.items);
        EXPECT_EQ(canvas().builtRows(c.g), c.builtRows);
        EXPECT_EQ(canvas().editors(c.g).size(), c.items * c.builtRows);
        EXPECT_EQ(record.count(c.g), c.count); // the record keeps its count
    }
    EXPECT_EQ(canvas().editor(ItemGroup::fb1, 30, 10)->objectName(), QStringLiteral("fb1_Edit10_30"));
    EXPECT_EQ(canvas().editor(ItemGroup::fb1, 31, 1), nullptr);
    EXPECT_EQ(canvas().editor(ItemGroup::fb1, 1, 11), nullptr);
}

TEST_F(BillCanvasTest, BoxGroupsTakeTheirLookHintLengthAndFirstText)
{
    record.set_XiaoXie1_Count(2);
    record.set_XiaoXie2_Count(1);
    record.set_Mima1_Count(1);
    record.set_DaXie_Count(3);
    record.set_DaXie_Rect(1, {100, 200, 20, 22});
    record.set_DaXie_Rect(3, {140, 201, 5, 5});
    record.set_fb2_XiaoXie_Count(2);
    record.set_fb2_Rows(2);
    record.set_fb2_RowSpace(250);
    record.set_fb2_XiaoXie_Rect(1, {10, 100, 14, 16});
    record.set_fb2_XiaoXie_Rect(2, {30, 100, 3, 3});
    record.set_fb2_XiaoXie_Font(1, {QStringLiteral("楷体"), 11});
    record.set_fb2_Font(1, {QStringLiteral("黑体"), 9}); // the attached items' font, not the boxes'
    record.set_fb2_XiaoXie_Font(2, {QStringLiteral("黑体"), 9}); // the boxes share entry 1
    record.set_Print_Flag(61, true);
    record.set_Print_Flag(62, false);
    canvas().Create_Edit_Label(record);

    const QColor aqua(0, 255, 255);
    ItemEdit *x1 = find<ItemEdit>("XiaoXie1_Edit2");
    ASSERT_NE(x1, nullptr);
    EXPECT_FALSE(x1->hasFrame());
    EXPECT_EQ(x1->palette().color(QPalette::Base), aqua);
    EXPECT_EQ(x1->maxLength(), 2);
    EXPECT_EQ(x1->toolTip(), QStringLiteral("①小写金额位：2"));
    EXPECT_TRUE(x1->isVisible());
    EXPECT_TRUE(x1->text().isEmpty());
    EXPECT_FALSE(find<ItemEdit>("XiaoXie2_Edit1")->isVisible());
    EXPECT_EQ(find<ItemEdit>("Mima1_Edit1")->maxLength(), 1);
    EXPECT_TRUE(find<ItemEdit>("Mima1_Edit1")->hasFrame());

    ItemEdit *d3 = find<ItemEdit>("DaXie_Edit3");
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->text(), QStringLiteral("3"));
    EXPECT_EQ(d3->geometry(), QRect(140, 201, 20, 22));
    EXPECT_FALSE(d3->hasFrame());
    EXPECT_EQ(d3->maxLength(), 2);

    ItemEdit *f = canvas().editor(ItemGroup::fb2_XiaoXie, 2, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("fb2_XiaoXie_Edit2_2"));
    EXPECT_EQ(f->geometry(), QRect(30, 194, 14, 16)); // 25 mm = 94.5 pixels: 94
    EXPECT_EQ(f->font().family(), QStringLiteral("楷体"));
    EXPECT_EQ(f->toolTip(), QStringLiteral("附表①小写金额位：2  2"));
    EXPECT_EQ(f->row(), 2);
}

TEST_F(BillCanvasTest, OneGroupCheckBoxShowsAndHidesGroupOne)
{
    record.set_XiaoXie1_Count(3);
    record.set_Print_Flag(61, false);
    canvas().Create_Edit_Label(record);
    QCheckBox *box = find<QCheckBox>("CheckBox4");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("一组小写金额"));
    EXPECT_EQ(box->parentWidget(), host.GroupBox3);
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(record.Print_Flag(61));
    for (ItemEdit *e : canvas().editors(ItemGroup::XiaoXie1))
        EXPECT_TRUE(e->isVisible());
    box->click();
    EXPECT_FALSE(record.Print_Flag(61));
    EXPECT_FALSE(canvas().editor(ItemGroup::XiaoXie1, 3)->isVisible());

    record.set_Print_Flag(61, true);
    canvas().Create_Edit_Label(record);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(window.findChildren<QCheckBox *>("CheckBox4").size(), 1);
}

TEST_F(BillCanvasTest, MissingPictureIsReportedOnceAndTheCanvasIsComplete)
{
    app.remove("search.bmp");
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::hkr, QStringLiteral("付款人全称"), {10, 40, 80, 18});
    record.set_hkr_Select_Name(1, QStringLiteral("付款人全称"));
    record.set_hkr_Select_Count(1);
    record.set_DaXie_Count(4);
    canvas().Create_Edit_Label(record);
    canvas().Create_Edit_Label(record);

    ASSERT_EQ(prompter.texts("message").size(), 1);
    EXPECT_TRUE(prompter.texts("message")[0].contains("search.bmp"));
    EXPECT_EQ(canvas().editors(ItemGroup::hkr).size(), 1);
    EXPECT_EQ(canvas().editors(ItemGroup::DaXie).size(), 4);
    QToolButton *pick = canvas().accountButton(ItemGroup::hkr, 1);
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isVisible());
    EXPECT_TRUE(pick->icon().isNull());
}

TEST_F(BillCanvasTest, RebuildReplacesEverythingAndFreeEmptiesTheCanvas)
{
    addItem(ItemGroup::skr, QStringLiteral("收款人全称"), {10, 10, 80, 18});
    addItem(ItemGroup::skr, QStringLiteral("用途"), {10, 40, 80, 18});
    record.set_skr_Select_Name(1, QStringLiteral("收款人全称"));
    record.set_skr_Select_Count(1);
    record.set_Mima1_Count(6);
    canvas().Create_Edit_Label(record);
    int builds = 0;
    QObject::connect(&canvas(), &BillCanvas::built, [&] { ++builds; });

    record.set_skr_Count(1);
    canvas().Create_Edit_Label(record);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(host.Panel3->findChildren<ItemEdit *>().size(), 1 + 6);
    EXPECT_EQ(host.Panel3->findChildren<QToolButton *>().size(), 1);
    EXPECT_EQ(host.GroupBox1->findChildren<QCheckBox *>().size(), 1);
    EXPECT_EQ(find<ItemEdit>("skr_Edit2"), nullptr);
    EXPECT_TRUE(host.Panel3->isVisible());
    EXPECT_TRUE(canvas().editor(ItemGroup::Mima1, 6)->isVisible());

    canvas().Free_Edit_Label();
    EXPECT_TRUE(host.Panel3->findChildren<ItemEdit *>().isEmpty());
    EXPECT_TRUE(host.Panel3->findChildren<QToolButton *>().isEmpty());
    EXPECT_TRUE(host.GroupBox1->findChildren<QCheckBox *>().isEmpty());
    for (ItemGroup g : AllItemGroups) {
        EXPECT_EQ(canvas().builtCount(g), 0);
        EXPECT_TRUE(canvas().editors(g).isEmpty());
    }
    EXPECT_NE(find<QCheckBox>("CheckBox4"), nullptr);
}

TEST_F(BillCanvasTest, GroupTwoIsClampedIntoThePanel)
{
    record.set_XiaoXie2_Count(2);
    record.set_XiaoXie2_Rect(1, {-20, 500, 10, 15});
    record.set_XiaoXie2_Rect(2, {900, -9, 10, 15});
    record.set_XiaoXie1_Count(1);
    record.set_XiaoXie1_Rect(1, {-20, 500, 10, 15});
    canvas().Create_Edit_Label(record);
    EXPECT_EQ(canvas().editor(ItemGroup::XiaoXie2, 1)->pos(), QPoint(0, 242));
    EXPECT_EQ(canvas().editor(ItemGroup::XiaoXie2, 2)->pos(), QPoint(588, 0));
    EXPECT_EQ(canvas().editor(ItemGroup::XiaoXie1, 1)->pos(), QPoint(-20, 500));
    EXPECT_EQ(record.XiaoXie2_Rect(2).Left, 900);
}

} // namespace

namespace {

// The canvas keeps the panel hidden while it rebuilds; the scroll box around
// the panel must not jump back to the top-left corner because of it.
TEST_F(BillCanvasTest, RebuildKeepsTheScrollPosition)
{
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 300, 200);
    scroll->setWidgetResizable(false);
    host.Panel3->resize(1200, 800);
    scroll->setWidget(host.Panel3);
    scroll->show();
    record.set_Mima1_Count(3);
    canvas().Create_Edit_Label(record);
    QCoreApplication::processEvents();
    scroll->horizontalScrollBar()->setValue(150);
    scroll->verticalScrollBar()->setValue(120);

    canvas().Create_Edit_Label(record);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 150);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 120);
    EXPECT_TRUE(host.Panel3->isVisible());
}

} // namespace
