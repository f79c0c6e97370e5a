/*
 * Drives the main window through its menu commands, currency box, template tree, grids and entry
 * dialogs, once for each store engine. The AccountCommands fixture starts the application through
 * AppRun and clears prompter.shown, so each test sees only its own prompts. Dialogs do not block:
 * each test pushes a handler onto prompter.dialogs that works the dialog and returns its result.
 * The test then checks prompter.texts for dialog names and errors, as well as the files and
 * datasets the dialog left behind. The helpers find buttons by caption, read visible grid columns,
 * and open a tree node the way the window does.
 */
#include "app/AppRun.h"
#include "store/StoreEngines.h"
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
    // Key_unknown with a text makes the edit insert the text as if it had been typed. Unlike
    // setText, this goes through the key handling that the edits react to.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

// On the SQLite file and on a PostgreSQL server.
struct AccountCommands : ::testing::TestWithParam<StoreEngine>, AppRun {
    MainWindow *w = nullptr;
    void SetUp() override
    {
        // ZP_REQUIRE_ENGINE runs first, then useEngine binds the directory to the engine this
        // instance was parameterised with, and start builds the window.
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        // Clears whatever start recorded so that expectations on prompter texts cover only the
        // test body.
        prompter.shown.clear();
    }
    static void click(QWidget &d, const QString &caption)
    {
        // Clicks the first push button whose caption matches; if none does, the test is marked
        // failed and continues.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    QString file(const QString &suffix) const
    {
        // The path of the 新版支票/转账支票 template with the given suffix. The tests use ".dat" for the
        // record file and ".dbg" for the record grid layout.
        return catalogue::templatePath(dir.appDir(), "新版支票", "转账支票", suffix);
    }
    // The fields the record grid shows, left to right.
    QStringList shownColumns(QTableView *grid) const
    {
        QStringList out;
        const QHeaderView *h = grid->horizontalHeader();
        // Walks visual positions and maps each to its logical section, so the list follows
        // on-screen order after moves and leaves out hidden columns.
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                out << grid->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    }
    // The initial list of the loaded template: its payee items, then its
    // remitter items, each once.
    QStringList initialColumns() const
    {
        QStringList initial;
        // Names are numbered from 1 up to count. A name that appears in both groups is listed only
        // once, where it first appears.
        for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
            for (int k = 1; k <= w->record().count(g); ++k)
                if (!initial.contains(w->record().name(g, k)))
                    initial << w->record().name(g, k);
        return initial;
    }
    void selectNode(const QString &bank, const QString &bill = {})
    {
        for (int b = 0; b < w->templateTree->topLevelItemCount(); ++b) {
            QTreeWidgetItem *node = w->templateTree->topLevelItem(b);
            if (node->text(0) != bank)
                continue;
            // An empty bill name opens the bank node itself. Setting the current item alone is not
            // enough, so openTemplateNode is called as well, which is what loads a template.
            if (bill.isEmpty()) {
                w->templateTree->setCurrentItem(node);
                w->openTemplateNode(node);
                return;
            }
            for (int c = 0; c < node->childCount(); ++c)
                if (node->child(c)->text(0) == bill) {
                    w->templateTree->setCurrentItem(node->child(c));
                    w->openTemplateNode(node->child(c));
                    return;
                }
        }
        ADD_FAILURE() << "no node";
    }
};

// ZP_STORE_ENGINES instantiates every test of the suite for each engine.
ZP_STORE_ENGINES(AccountCommands);

TEST_P(AccountCommands, MenuCommandsOpenTheirDialogs)
{
    const std::pair<const char *, const char *> commands[] = {
        {"定义打印需单独选择内容的项目", "PickListItemsDialog"},
        {"收款人帐号资料", "PayeeAccountEditor"},
        {"汇款人帐号资料", "RemitterAccountEditor"},
        {"增减收款人打印内容", "PayeePrintItemsDialog"},
        {"增减汇款人打印内容", "RemitterPrintItemsDialog"},
    };
    for (const auto &[caption, dialog] : commands) {
        QAction *action = w->command(QString::fromUtf8(caption));
        ASSERT_TRUE(action->isEnabled()) << caption;
        // Cleared per command so each check sees only the one dialog that command opened. The
        // expected text is the dialog's object name.
        prompter.shown.clear();
        action->trigger();
        EXPECT_EQ(prompter.texts("dialog"), QStringList{QString::fromUtf8(dialog)}) << caption;
        EXPECT_TRUE(prompter.texts("error").isEmpty()) << caption;
    }
}

TEST_P(AccountCommands, CurrencyBoxDoubleClickEditsTheDictionary)
{
    // The handler adds a row, fills 字典内容 directly through the dataset and presses 保存, then
    // accepts. The box must afterwards hold the three signs in table order and keep its previous
    // selection.
    prompter.dialogs.push_back([this](QDialog &d) {
        auto &editor = dynamic_cast<views::DictionaryEditor &>(d);
        click(editor, "添加");
        data.dictionary.setValue("字典内容", "€");
        click(editor, "保存");
        return int(QDialog::Accepted);
    });
    const QString before = w->currencyBox->currentText();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->currencyBox, &dbl);
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"DictionaryEditor"});
    QStringList items;
    for (int i = 0; i < w->currencyBox->count(); ++i)
        items << w->currencyBox->itemText(i);
    EXPECT_EQ(items, (QStringList{"￥", "$", "€"}));
    EXPECT_EQ(w->currencyBox->currentText(), before);
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

// The sign the bill shows deleted from the dictionary: the box shows another
// sign, and the bill, its template and the box agree on it.
TEST_P(AccountCommands, DeletingTheShownCurrencyMovesTheBillWithTheBox)
{
    // currencyChanged is called by hand after the index change so that the bill takes "$" before
    // the dictionary is edited.
    w->currencyBox->setCurrentIndex(w->currencyBox->findText("$"));
    w->binding().currencyChanged();
    ASSERT_EQ(w->binding().state().currencySign, "$");
    prompter.dialogs.push_back([this](QDialog &) {
        store::Dataset &dictionary = data.dictionary;
        for (dictionary.first(); !dictionary.eof(); dictionary.next())
            if (dictionary.text("字典内容") == "$")
                break;
        EXPECT_FALSE(dictionary.eof());
        // The delete is answered yes ahead of time. With "$" gone, the box falls back to its first
        // entry "￥", and the bill state, the loaded record and the record file all end on index 0.
        prompter.answers = {true};
        dictionary.remove();
        return int(QDialog::Accepted);
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->currencyBox, &dbl);
    EXPECT_EQ(w->currencyBox->currentText(), "￥");
    EXPECT_EQ(w->binding().state().currencySign, "￥");
    EXPECT_EQ(w->record().currencySignIndex(), 0);
    TemplateRecord onDisk;
    // A false result from readTemplateRecordFile is taken as a successful read throughout these
    // tests.
    ASSERT_FALSE(readTemplateRecordFile(w->currentDatPath(), onDisk));
    EXPECT_EQ(onDisk.currencySignIndex(), 0);
}

TEST_P(AccountCommands, AtStartTheBillTakesTheSignTheBoxShows)
{
    // The template prints "$", which the dictionary no longer holds when the
    // window is activated again (as after a restore): the box falls back to
    // "￥" and the bill with it.
    w->currencyBox->setCurrentIndex(w->currencyBox->findText("$"));
    w->binding().currencyChanged();
    store::Dataset &dictionary = data.dictionary;
    for (dictionary.first(); !dictionary.eof(); dictionary.next())
        if (dictionary.text("字典内容") == "$")
            break;
    ASSERT_FALSE(dictionary.eof());
    // The same removal as above, done directly rather than through the editor dialog. Only
    // activate is relied on to bring the box and the bill back into agreement.
    prompter.answers = {true};
    dictionary.remove();
    w->activate();
    EXPECT_EQ(w->currencyBox->currentText(), "￥");
    EXPECT_EQ(w->binding().state().currencySign, "￥");
    EXPECT_EQ(w->record().currencySignIndex(), 0);
}

TEST_P(AccountCommands, PayeeItemsAreSavedToTheFileAndShownByName)
{
    prompter.dialogs.push_back([](QDialog &d) {
        auto &dialog = dynamic_cast<PrintItemsDialog &>(d);
        click(dialog, "全删除");
        // After 全删除, row 1 of the field list is added through the button and index 0 through
        // addToPickSet. Afterwards the file and the canvas hold exactly one payee item, named
        // 收款人全称.
        dialog.allFields()->setCurrentRow(1); // 收款人全称
        click(dialog, "添加");
        dialog.addToPickSet(0);
        click(dialog, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减收款人打印内容")->trigger();
    TemplateRecord onDisk;
    ASSERT_FALSE(readTemplateRecordFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::Payee), 1);
    EXPECT_EQ(onDisk.payeeName(1), "收款人全称");
    EXPECT_EQ(w->record().count(ItemGroup::Payee), 1);
    ASSERT_EQ(w->canvas().editors(ItemGroup::Payee).size(), 1);
    EXPECT_EQ(w->canvas().editors(ItemGroup::Payee)[0]->text(), "收款人全称");
    EXPECT_TRUE(w->canvas().namesShown());
    EXPECT_TRUE(w->canvas().accountButton(ItemGroup::Payee, 1));

    // With another node selected in the tree, the loaded template is the one rebuilt.
    const QString loaded = w->currentDatPath();
    // Highlights a different tree node without opening it. The command must still rebuild the
    // loaded template, which currentDatPath confirms is unchanged.
    w->templateTree->setCurrentItem(w->templateTree->topLevelItem(0));
    prompter.dialogs.push_back([](QDialog &d) {
        click(d, "全删除");
        click(d, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减收款人打印内容")->trigger();
    EXPECT_EQ(w->currentDatPath(), loaded);
    EXPECT_TRUE(w->canvas().editors(ItemGroup::Payee).isEmpty());
    ASSERT_FALSE(readTemplateRecordFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::Payee), 0);

    // The remitter dialog leaves the file alone; the canvas follows the record.
    const int remitters = onDisk.count(ItemGroup::Remitter);
    // After 全删除 and 保存 in the remitter dialog, the canvas loses its remitter editors while the
    // file keeps its remitter count.
    prompter.dialogs.push_back([](QDialog &d) {
        click(d, "全删除");
        click(d, "保存");
        return int(QDialog::Accepted);
    });
    w->command("增减汇款人打印内容")->trigger();
    EXPECT_TRUE(w->canvas().editors(ItemGroup::Remitter).isEmpty());
    ASSERT_FALSE(readTemplateRecordFile(file(".dat"), onDisk));
    EXPECT_EQ(onDisk.count(ItemGroup::Remitter), remitters);
}

TEST_P(AccountCommands, RecordGridLayoutIsSavedResetAndReadOnOpening)
{
    // Page 1 is where the record grid lives.
    w->pages->setCurrentIndex(1);
    QTableView *grid = w->recordGrid;
    const QStringList initial = initialColumns();
    ASSERT_FALSE(initial.isEmpty());
    // A template without a layout of its own starts with it, not with every
    // field of the table.
    ASSERT_FALSE(QFile::exists(file(".dbg")));
    EXPECT_EQ(shownColumns(grid), initial);
    // The initial list is shorter than the table's fields, which shows that the grid starts from
    // the template's items and not from every column.
    EXPECT_LT(initial.size(), data.printRecords.fieldNames().size());

    // 初始列表 takes the layout file away and shows the initial list.
    const gridlayout::Layout amountOnly{{"金额", 90, std::nullopt, true}};
    ASSERT_TRUE(gridlayout::save(file(".dbg"), amountOnly));
    // Opening another template and then coming back makes the window read the .dbg just written,
    // which holds only 金额.
    selectNode("中国建设银行", "转账支票");
    selectNode("新版支票", "转账支票");
    EXPECT_EQ(shownColumns(grid), QStringList{"金额"});
    // 初始列表 deletes the layout file as well as resetting the columns, and 保存列表格式 then writes a
    // layout with one entry per initial column.
    w->initialGridLayoutButton->click();
    EXPECT_FALSE(QFile::exists(file(".dbg")));
    EXPECT_EQ(shownColumns(grid), initial);

    w->saveGridLayoutButton->click(); // 保存列表格式
    ASSERT_TRUE(QFile::exists(file(".dbg")));
    EXPECT_EQ(gridlayout::load(file(".dbg"))->size(), initial.size());

    // Another template, then back: the file is read again.
    // A bill type without a template has no items and so no initial list:
    // the grid shows every field.
    selectNode("中国建设银行", "转账支票");
    // This template has no items and therefore no initial list, so every field is shown. 初始列表 is
    // clicked before returning so that no layout is left behind for this node.
    EXPECT_EQ(shownColumns(grid), data.printRecords.fieldNames());
    w->initialGridLayoutButton->click();
    selectNode("新版支票", "转账支票");
    EXPECT_EQ(shownColumns(grid), initial);

    // The highlight moved by the arrow keys loads nothing: both buttons act
    // on the loaded template, never on the node highlighted.
    const QString other = catalogue::templatePath(dir.appDir(), "中国建设银行", "转账支票", ".dbg");
    const gridlayout::Layout otherLayout{{"金额", 90, std::nullopt, true}};
    ASSERT_TRUE(gridlayout::save(other, otherLayout));
    QTreeWidgetItem *otherNode = nullptr;
    QTreeWidgetItem *otherBank = w->templateTree->findItems("中国建设银行", Qt::MatchExactly).value(0);
    ASSERT_TRUE(otherBank);
    for (int c = 0; c < otherBank->childCount(); ++c)
        if (otherBank->child(c)->text(0) == "转账支票")
            otherNode = otherBank->child(c);
    ASSERT_TRUE(otherNode);
    // Both the bill node and its bank are tried as the highlight. In each case saving and
    // resetting touch only the loaded template's .dbg and leave the other template's layout file
    // equal to what was written.
    for (QTreeWidgetItem *highlighted : {otherNode, otherBank}) {
        SCOPED_TRACE(highlighted->text(0).toStdString());
        w->templateTree->setCurrentItem(highlighted);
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

TEST_P(AccountCommands, DamagedLayoutFilesFallBack)
{
    // Unreadable record-grid and attached-grid layouts for 现金支票, beside a valid attached-grid
    // layout for 转账支票 that shows only 金额.
    dir.write("danju/新版支票/现金支票.dbg", "TPF0 broken");
    dir.write("danju/新版支票/现金支票.fb1", "TPF0 broken");
    gridlayout::save(dir.path("danju/新版支票/转账支票.fb1"), {{"金额", 90, std::nullopt, true}});
    selectNode("新版支票", "现金支票");
    ASSERT_EQ(w->currentBillName(), "现金支票");
    // With its layouts unreadable, the record grid falls back to the initial list and the attached
    // grid to every field.
    EXPECT_EQ(shownColumns(w->recordGrid), initialColumns());
    EXPECT_EQ(shownColumns(w->attachedRowGrid), data.attachedRows.fieldNames());
    // The unreadable .dbg is replaced by an empty layout, read as no layout of its own.
    EXPECT_EQ(gridlayout::load(dir.path("danju/新版支票/现金支票.dbg")), gridlayout::Layout{});
    selectNode("新版支票", "转账支票");
    EXPECT_EQ(shownColumns(w->attachedRowGrid), QStringList{"金额"});
}

TEST_P(AccountCommands, EntryDialogsFromTheDataPage)
{
    w->pages->setCurrentIndex(1);
    // One payee row for the picker to find, and a new saved bill so that the record grid has row 0
    // to double-click.
    data.database.execute("insert into 收款人帐户信息 (收款人全称, 收款人账号) values ('甲', '1')");
    // A record to work on.
    w->newBillButton->click();
    ASSERT_TRUE(w->saveTemplate());
    ASSERT_EQ(data.printRecords.recordCount(), 1);

    // A double-click in the record dialog's edit picks a payee into the record.
    prompter.dialogs.push_back([this](QDialog &d) {
        auto &entry = dynamic_cast<EntryDialog &>(d);
        prompter.dialogs.push_back([](QDialog &picker) {
            auto *grid = picker.findChild<views::DatasetGrid *>("accountGrid");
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
    emit w->recordGrid->doubleClicked(w->recordGrid->model()->index(0, 1));
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"PrintRecordEntryDialog", "PayeePicker"}));
    // After saving, the record is back in Browse with the picked payee's name and account copied
    // into it.
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Browse);
    EXPECT_EQ(data.printRecords.text("收款人全称"), "甲");
    EXPECT_EQ(data.printRecords.text("收款人账号"), "1");

    // The attached rows' numbers in their formats.
    data.database.execute("insert into 附表 (打印序号1, 课税数量, 税率或单位税额, 金额) values (?, 3, 0.17, 5)",
                                {data.printRecords.text("打印序号")});
    data.attachedRows.refresh();
    ASSERT_EQ(data.attachedRows.recordCount(), 1);
    const views::DatasetModel *attached = w->attachedRowGrid->datasetModel();
    const QStringList fields = data.attachedRows.fieldNames();
    // The attached grid shows 3 and 5 with two decimals and 0.17 with four, as "3.00", "0.1700"
    // and "5.00".
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("课税数量"))), "3.00");
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("税率或单位税额"))), "0.1700");
    EXPECT_EQ(attached->displayText(0, int(fields.indexOf("金额"))), "5.00");
    // The rows are cleared again so that the Insert below starts from an empty attached dataset.
    data.database.execute("delete from 附表");
    data.attachedRows.refresh();

    // Inserting an attached row opens its dialog once; rows appended inside it open none.
    prompter.shown.clear();
    prompter.dialogs.push_back([](QDialog &d) {
        auto &entry = dynamic_cast<EntryDialog &>(d);
        QLineEdit *last = entry.edits().edits().last();
        // Return in the last edit appends a row inside the open dialog. The check below expects
        // only the one dialog that Insert opened.
        QTest::keyClick(last, Qt::Key_Return); // appends the next row
        return int(QDialog::Accepted);
    });
    w->attachedRowNavigator->button(views::DatasetNavigator::Button::Insert)->click();
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"AttachedRowEntryDialog"});
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

TEST_P(AccountCommands, AccountEditorsKeysAndButtons)
{
    data.database.execute("insert into 收款人帐户信息 (收款人全称) values ('乙')");
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<AccountEditor &>(d);
        // With one payee, the position label reads "1/1". The form has 17 edits, and the last one
        // has a fixed geometry.
        EXPECT_EQ(editor.position()->text(), "1/1");
        const QList<QLineEdit *> edits = editor.edits().edits();
        EXPECT_EQ(edits.size(), 17);
        EXPECT_EQ(edits.last()->geometry(), QRect(80, 370, 505, 21));
        // Typing changes the value but does not move the dataset. The text typed here must later
        // be found in 收款人其他3 of account 乙.
        typeText(edits.last(), "备注");
        EXPECT_EQ(editor.accounts().recNo(), 1); // typing does not move
        // The editor is shown and made active so that focus moves can be checked. Return in the
        // first edit moves focus to the next one.
        editor.show();
        QApplication::setActiveWindow(&editor);
        edits[0]->setFocus();
        QTest::keyClick(edits[0], Qt::Key_Return);
        EXPECT_TRUE(edits[1]->hasFocus());
        // Return in the last edit of the last account starts a new account, which is filled with 丙
        // and saved. Going to First then shows "1/2".
        QTest::keyClick(edits.last(), Qt::Key_Return); // the last account: a new one
        EXPECT_EQ(editor.accounts().state(), store::Dataset::State::Insert);
        typeText(edits[0], "丙");
        click(editor, "保存");
        editor.findChild<views::DatasetNavigator *>("navigator")
            ->button(views::DatasetNavigator::Button::First)->click();
        EXPECT_EQ(editor.position()->text(), "1/2");
        return int(QDialog::Accepted);
    });
    w->command("收款人帐号资料")->trigger();
    EXPECT_EQ(data.database.scalar("select 收款人其他3 from 收款人帐户信息 where 收款人全称 = '乙'").toString(), "备注");
    EXPECT_EQ(data.database.scalar("select count(*) from 收款人帐户信息 where 收款人全称 = '丙'").toInt(), 1);

    // The remitter form shows 联系人 twice: both edits are one value.
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<AccountEditor &>(d);
        QList<QLineEdit *> contacts;
        for (QLineEdit *e : editor.edits().edits())
            if (editor.edits().fieldOf(e) == "联系人")
                contacts << e;
        EXPECT_EQ(contacts.size(), 2);
        // 取消 is pressed first. Typing into one 联系人 edit then shows in the other as well, because
        // both edits are bound to the same field.
        click(editor, "取消");
        typeText(contacts[0], "王");
        EXPECT_EQ(contacts[1]->text(), "王");
        click(editor, "保存");
        return int(QDialog::Accepted);
    });
    w->command("汇款人帐号资料")->trigger();
    EXPECT_EQ(prompter.texts("dialog").last(), "RemitterAccountEditor");
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

} // namespace
