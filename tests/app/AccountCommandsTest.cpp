#include "app/AppRun.h"
#include "app/Widgets.h"
#include "editor/BillCanvas.h"
#include "editor/PrintItemsDialog.h"
#include "filling/AccountEditors.h"
#include "filling/BillBinding.h"
#include "filling/BoundEdits.h"
#include "filling/EntryDialogs.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DatasetNavigator.h"
#include "views/DictionaryDialogs.h"
#include "templates/Catalogue.h"
#include "templates/GridLayoutFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Typing any text into an edit, as the keyboard does.
void typeText(QLineEdit *edit, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

struct AccountCommands : ::testing::Test, AppRun {
    Tmain *w = nullptr;
    void SetUp() override
    {
        w = &start();
        prompter.shown.clear();
    }
    static void click(QWidget &d, const QString &caption)
    {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    QString file(const QString &suffix) const
    {
        return catalogue::templatePath(dir.appDir(), "新版支票", "转账支票", suffix);
    }
    // The fields the record grid shows, left to right.
    QStringList shownColumns(QTableView *grid) const
    {
        QStringList out;
        const QHeaderView *h = grid->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                out << grid->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    }
    void selectNode(const QString &bank, const QString &bill = {})
    {
        for (int b = 0; b < w->TreeView1->topLevelItemCount(); ++b) {
            QTreeWidgetItem *node = w->TreeView1->topLevelItem(b);
            if (node->text(0) != bank)
                continue;
            if (bill.isEmpty()) {
                w->TreeView1->setCurrentItem(node);
                w->TreeView1Click(node);
                return;
            }
            for (int c = 0; c < node->childCount(); ++c)
                if (node->child(c)->text(0) == bill) {
                    w->TreeView1->setCurrentItem(node->child(c));
                    w->TreeView1Click(node->child(c));
                    return;
                }
        }
        ADD_FAILURE() << "no node";
    }
};

TEST_F(AccountCommands, MenuCommandsOpenTheirDialogs)
{
    const std::pair<const char *, const char *> commands[] = {
        {"定义打印需单独选择内容的项目", "PickListItemsDialog"},
        {"收款人帐号资料", "TskrEditw"},
        {"汇款人帐号资料", "Tmeziliao"},
        {"增减收款人打印内容", "Tskr_dy"},
        {"增减汇款人打印内容", "Tyonghup"},
    };
    for (const auto &[caption, dialog] : commands) {
        QAction *action = w->command(QString::fromUtf8(caption));
        ASSERT_TRUE(action->isEnabled()) << caption;
        prompter.shown.clear();
        action->trigger();
        EXPECT_EQ(prompter.texts("dialog"), QStringList{QString::fromUtf8(dialog)}) << caption;
        EXPECT_TRUE(prompter.texts("error").isEmpty()) << caption;
    }
}

TEST_F(AccountCommands, CurrencyBoxDoubleClickEditsTheDictionary)
{
    prompter.dialogs.push_back([this](QDialog &d) {
        auto &editor = dynamic_cast<views::DictionaryEditor &>(d);
        click(editor, "添加");
        data.zidian.setValue("字典内容", "€");
        click(editor, "保存");
        return int(QDialog::Accepted);
    });
    const QString before = w->bizhong->currentText();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->bizhong, &dbl);
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"DictionaryEditor"});
    QStringList items;
    for (int i = 0; i < w->bizhong->count(); ++i)
        items << w->bizhong->itemText(i);
    EXPECT_EQ(items, (QStringList{"￥", "$", "€"}));
    EXPECT_EQ(w->bizhong->currentText(), before);
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

// The sign the bill shows deleted from the dictionary: the box shows another
// sign, and the bill, its template and the box agree on it.
TEST_F(AccountCommands, DeletingTheShownCurrencyMovesTheBillWithTheBox)
{
    w->bizhong->setCurrentIndex(w->bizhong->findText("$"));
    w->binding().bizhongChange();
    ASSERT_EQ(w->binding().state().currencySign, "$");
    prompter.dialogs.push_back([this](QDialog &) {
        store::Dataset &dictionary = data.zidian;
        for (dictionary.first(); !dictionary.eof(); dictionary.next())
            if (dictionary.text("字典内容") == "$")
                break;
        EXPECT_FALSE(dictionary.eof());
        prompter.answers = {true};
        dictionary.remove();
        return int(QDialog::Accepted);
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->bizhong, &dbl);
    EXPECT_EQ(w->bizhong->currentText(), "￥");
    EXPECT_EQ(w->binding().state().currencySign, "￥");
    EXPECT_EQ(w->record().BiZhong_Index(), 0);
    DanJuCanShu onDisk;
    ASSERT_FALSE(readDanJuCanShuFile(w->currentDatPath(), onDisk));
    EXPECT_EQ(onDisk.BiZhong_Index(), 0);
}

TEST_F(AccountCommands, AtStartTheBillTakesTheSignTheBoxShows)
{
    // The template prints "$", which the dictionary no longer holds when the
    // window is activated again (as after a restore): the box falls back to
    // "￥" and the bill with it.
    w->bizhong->setCurrentIndex(w->bizhong->findText("$"));
    w->binding().bizhongChange();
    store::Dataset &dictionary = data.zidian;
    for (dictionary.first(); !dictionary.eof(); dictionary.next())
        if (dictionary.text("字典内容") == "$")
            break;
    ASSERT_FALSE(dictionary.eof());
    prompter.answers = {true};
    dictionary.remove();
    w->FormActivate();
    EXPECT_EQ(w->bizhong->currentText(), "￥");
    EXPECT_EQ(w->binding().state().currencySign, "￥");
    EXPECT_EQ(w->record().BiZhong_Index(), 0);
}

TEST_F(AccountCommands, PayeeItemsAreSavedToTheFileAndShownByName)
{
    prompter.dialogs.push_back([](QDialog &d) {
        auto &dialog = dynamic_cast<PrintItemsDialog &>(d);
        click(dialog, "全删除");
        dialog.allFields()->setCurrentRow(1); // 收款人全称
        click(dialog, "添加");
        dialog.addToPickSet(0);
        click(dialog, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减收款人打印内容")->trigger();
    DanJuCanShu onDisk;
    ASSERT_FALSE(readDanJuCanShuFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::skr), 1);
    EXPECT_EQ(onDisk.skr_Name(1), "收款人全称");
    EXPECT_EQ(w->record().count(ItemGroup::skr), 1);
    ASSERT_EQ(w->canvas().editors(ItemGroup::skr).size(), 1);
    EXPECT_EQ(w->canvas().editors(ItemGroup::skr)[0]->text(), "收款人全称");
    EXPECT_TRUE(w->canvas().namesShown());
    EXPECT_TRUE(w->canvas().accountButton(ItemGroup::skr, 1));

    // With another node selected in the tree, the loaded template is the one rebuilt.
    const QString loaded = w->currentDatPath();
    w->TreeView1->setCurrentItem(w->TreeView1->topLevelItem(0));
    prompter.dialogs.push_back([](QDialog &d) {
        click(d, "全删除");
        click(d, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减收款人打印内容")->trigger();
    EXPECT_EQ(w->currentDatPath(), loaded);
    EXPECT_TRUE(w->canvas().editors(ItemGroup::skr).isEmpty());
    ASSERT_FALSE(readDanJuCanShuFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::skr), 0);

    // The remitter dialog leaves the file alone; the canvas follows the record.
    const int remitters = onDisk.count(ItemGroup::hkr);
    prompter.dialogs.push_back([](QDialog &d) {
        click(d, "全删除");
        click(d, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减汇款人打印内容")->trigger();
    EXPECT_TRUE(w->canvas().editors(ItemGroup::hkr).isEmpty());
    ASSERT_FALSE(readDanJuCanShuFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::hkr), remitters);
}

TEST_F(AccountCommands, RecordGridLayoutIsSavedResetAndReadOnOpening)
{
    w->PageControl1->setCurrentIndex(1);
    QTableView *grid = w->DBGrid2;
    const QStringList all = data.ZpDataSet.fieldNames();
    ASSERT_EQ(shownColumns(grid), all);

    // 初始列表: the payee items, then the remitter items, each once.
    QStringList initial;
    for (ItemGroup g : {ItemGroup::skr, ItemGroup::hkr})
        for (int k = 1; k <= w->record().count(g); ++k)
            if (!initial.contains(w->record().name(g, k)))
                initial << w->record().name(g, k);
    ASSERT_FALSE(initial.isEmpty());
    dir.write("danju/新版支票/转账支票.dbg", gridlayout::write({}));
    w->initialGridLayoutButton->click();
    EXPECT_FALSE(QFile::exists(file(".dbg")));
    EXPECT_EQ(shownColumns(grid), initial);

    w->saveGridLayoutButton->click(); // 保存列表格式
    ASSERT_TRUE(QFile::exists(file(".dbg")));
    EXPECT_EQ(gridlayout::load(file(".dbg"))->size(), initial.size());

    // Another template, then back: the file is read again.
    selectNode("中国建设银行", "转账支票");
    EXPECT_EQ(shownColumns(grid), initial); // no file there: the layout stays
    w->initialGridLayoutButton->click();
    selectNode("新版支票", "转账支票");
    EXPECT_EQ(shownColumns(grid), initial);

    // The highlight moved by the arrow keys loads nothing: both buttons act
    // on the loaded template, never on the node highlighted.
    const QString other = catalogue::templatePath(dir.appDir(), "中国建设银行", "转账支票", ".dbg");
    const gridlayout::Layout otherLayout{{"金额", 90, std::nullopt, true}};
    ASSERT_TRUE(gridlayout::save(other, otherLayout));
    QTreeWidgetItem *otherNode = nullptr;
    QTreeWidgetItem *otherBank = w->TreeView1->findItems("中国建设银行", Qt::MatchExactly).value(0);
    ASSERT_TRUE(otherBank);
    for (int c = 0; c < otherBank->childCount(); ++c)
        if (otherBank->child(c)->text(0) == "转账支票")
            otherNode = otherBank->child(c);
    ASSERT_TRUE(otherNode);
    for (QTreeWidgetItem *highlighted : {otherNode, otherBank}) {
        SCOPED_TRACE(highlighted->text(0).toStdString());
        w->TreeView1->setCurrentItem(highlighted);
        QFile::remove(file(".dbg"));
        w->saveGridLayoutButton->click(); // 保存列表格式
        const auto saved = gridlayout::load(file(".dbg"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->size(), initial.size());
        w->initialGridLayoutButton->click(); // 初始列表
        EXPECT_FALSE(QFile::exists(file(".dbg")));
        EXPECT_EQ(gridlayout::load(other), otherLayout);
    }
}

TEST_F(AccountCommands, DamagedLayoutFilesFallBack)
{
    dir.write("danju/中国建设银行/转账支票.dbg", "TPF0 broken");
    dir.write("danju/中国建设银行/转账支票.fb1", "TPF0 broken");
    gridlayout::save(dir.path("danju/新版支票/转账支票.fb1"), {{"金额", 90, std::nullopt, true}});
    selectNode("中国建设银行", "转账支票");
    EXPECT_EQ(shownColumns(w->DBGrid2), data.ZpDataSet.fieldNames());
    EXPECT_EQ(shownColumns(w->DBGrid1), data.fubiaodata.fieldNames());
    // The unreadable .dbg is replaced by an empty layout, read as the default.
    EXPECT_EQ(gridlayout::load(dir.path("danju/中国建设银行/转账支票.dbg")), gridlayout::Layout{});
    selectNode("新版支票", "转账支票");
    EXPECT_EQ(shownColumns(w->DBGrid1), QStringList{"金额"});
}

TEST_F(AccountCommands, EntryDialogsFromTheDataPage)
{
    w->PageControl1->setCurrentIndex(1);
    data.ADOConnection1.execute("insert into 收款人帐户信息 (收款人全称, 收款人账号) values ('甲', '1')");
    // A record to work on.
    w->OpenButton->click();
    ASSERT_TRUE(w->saveTemplate());
    ASSERT_EQ(data.ZpDataSet.recordCount(), 1);

    // A double-click in the record dialog's edit picks a payee into the record.
    prompter.dialogs.push_back([this](QDialog &d) {
        auto &entry = dynamic_cast<EntryDialog &>(d);
        prompter.dialogs.push_back([](QDialog &picker) {
            auto *grid = picker.findChild<views::DatasetGrid *>("DBGrid1");
            emit grid->doubleClicked(grid->model()->index(0, 1));
            return picker.result();
        });
        QLineEdit *first = entry.edits().edits().first();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &dbl);
        click(entry, "保存");
        return int(QDialog::Accepted);
    });
    emit w->DBGrid2->doubleClicked(w->DBGrid2->model()->index(0, 1));
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"Tkhzl_inputw", "Tselect_zhw"}));
    EXPECT_EQ(data.ZpDataSet.state(), store::Dataset::State::Browse);
    EXPECT_EQ(data.ZpDataSet.text("收款人全称"), "甲");
    EXPECT_EQ(data.ZpDataSet.text("收款人账号"), "1");

    // The attached rows' numbers in their formats.
    data.ADOConnection1.execute("insert into 附表 (打印序号1, 课税数量, 税率或单位税额, 金额) values (?, 3, 0.17, 5)",
                                {data.ZpDataSet.text("打印序号")});
    data.fubiaodata.refresh();
    ASSERT_EQ(data.fubiaodata.recordCount(), 1);
    const views::DatasetModel *attached = w->DBGrid1->datasetModel();
    const QStringList fields = data.fubiaodata.fieldNames();
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("课税数量"))), "3.00");
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("税率或单位税额"))), "0.1700");
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("金额"))), "5.00");
    data.ADOConnection1.execute("delete from 附表");
    data.fubiaodata.refresh();

    // Inserting an attached row opens its dialog once; rows appended inside it open none.
    prompter.shown.clear();
    prompter.dialogs.push_back([](QDialog &d) {
        auto &entry = dynamic_cast<EntryDialog &>(d);
        QLineEdit *last = entry.edits().edits().last();
        QTest::keyClick(last, Qt::Key_Return); // appends the next row
        return int(QDialog::Accepted);
    });
    w->DBNavigator3->button(views::DatasetNavigator::Button::Insert)->click();
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"Tfb_inputw"});
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

TEST_F(AccountCommands, AccountEditorsKeysAndButtons)
{
    data.ADOConnection1.execute("insert into 收款人帐户信息 (收款人全称) values ('乙')");
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<AccountEditor &>(d);
        EXPECT_EQ(editor.position()->text(), "1/1");
        const QList<QLineEdit *> edits = editor.edits().edits();
        EXPECT_EQ(edits.size(), 17);
        EXPECT_EQ(edits.last()->geometry(), QRect(80, 370, 505, 21));
        typeText(edits.last(), "备注");
        EXPECT_EQ(editor.accounts().recNo(), 1); // typing does not move
        editor.show();
        QApplication::setActiveWindow(&editor);
        edits[0]->setFocus();
        QTest::keyClick(edits[0], Qt::Key_Return);
        EXPECT_TRUE(edits[1]->hasFocus());
        QTest::keyClick(edits.last(), Qt::Key_Return); // the last account: a new one
        EXPECT_EQ(editor.accounts().state(), store::Dataset::State::Insert);
        typeText(edits[0], "丙");
        click(editor, "保存");
        editor.findChild<views::DatasetNavigator *>("DBNavigator1")
            ->button(views::DatasetNavigator::Button::First)->click();
        EXPECT_EQ(editor.position()->text(), "1/2");
        return int(QDialog::Accepted);
    });
    w->command("收款人帐号资料")->trigger();
    EXPECT_EQ(data.ADOConnection1.scalar("select 收款人其他3 from 收款人帐户信息 where 收款人全称 = '乙'").toString(), "备注");
    EXPECT_EQ(data.ADOConnection1.scalar("select count(*) from 收款人帐户信息 where 收款人全称 = '丙'").toInt(), 1);

    // The remitter form shows 联系人 twice: both edits are one value.
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<AccountEditor &>(d);
        QList<QLineEdit *> contacts;
        for (QLineEdit *e : editor.edits().edits())
            if (editor.edits().fieldOf(e) == "联系人")
                contacts << e;
        EXPECT_EQ(contacts.size(), 2);
        click(editor, "取消");
        typeText(contacts[0], "王");
        EXPECT_EQ(contacts[1]->text(), "王");
        click(editor, "保存");
        return int(QDialog::Accepted);
    });
    w->command("汇款人帐号资料")->trigger();
    EXPECT_EQ(prompter.texts("dialog").last(), "Tmeziliao");
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

} // namespace
