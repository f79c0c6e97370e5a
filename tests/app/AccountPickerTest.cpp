/*
 * Drives the payee and remitter account pickers, the dictionary value chooser and bill saving
 * through the main window, once per store engine. SetUp gives the first template three payee items
 * and two remitter items, rebuilds the canvas, fills both account tables and clears the prompter's
 * record. Each test queues a script on prompter.dialogs, through inPicker or its own lambda,
 * before the click that opens the dialog. The script searches, records what is listed, presses a
 * button or double-clicks, and returns the dialog's result. Tests then check the bill items, the
 * account tables, the prompter's record and files in the application folder.
 */
#include "app/AppRun.h"
#include "store/StoreEngines.h"
#include "app/Widgets.h"
#include "editor/BillCanvas.h"
#include "filling/AccountPicker.h"
#include "maintenance/StructureRules.h"
#include "views/DatasetGrid.h"
#include "filling/AccountEditors.h"
#include "views/DictionaryDialogs.h"
#include "store/SingleSelectList.h"
#include "templates/GridLayoutFile.h"
#include "common/Gbk.h"
#include "common/TextFile.h"
#include "support/LineEditText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window on its first template, whose payee and remitter items are
// set here: two payee items picked together by 收款人全称, one that is no
// account column, and two remitter items.
// On the SQLite file and on a PostgreSQL server.
struct AccountPickers : ::testing::TestWithParam<StoreEngine>, AppRun {
    MainWindow *w = nullptr;

    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        TemplateRecord &r = w->record();
        // 附加信息 is the third payee item and matches no column of 收款人帐户信息, so a pick must leave its
        // text alone.
        const QStringList payee{"收款人全称", "收款人账号", "附加信息"};
        r.setCount(ItemGroup::Payee, int(payee.size()));
        for (int k = 1; k <= payee.size(); ++k) {
            r.setName(ItemGroup::Payee, k, payee[k - 1]);
            // Items sit 120 pixels apart: k = 1, 2, 3 gives x = 10, 130, 250, each 110 wide on the
            // row at y 10; remitters use the same steps at y 60.
            r.setRect(ItemGroup::Payee, k, {10 + 120 * (k - 1), 10, 110, 20});
        }
        // The single pick set is named after the first payee item; the tests open the picker
        // through that item's account button.
        r.setPayeePickSetCount(1);
        r.setPayeePickSetName(1, "收款人全称");
        const QStringList remitter{"汇出公司名称", "汇出账号"};
        r.setCount(ItemGroup::Remitter, int(remitter.size()));
        for (int k = 1; k <= remitter.size(); ++k) {
            r.setName(ItemGroup::Remitter, k, remitter[k - 1]);
            r.setRect(ItemGroup::Remitter, k, {10 + 120 * (k - 1), 60, 110, 20});
        }
        r.setRemitterPickSetCount(1);
        r.setRemitterPickSetName(1, "汇出公司名称");
        // Rebuilt after the record changes so the canvas editors and buttons that item() and
        // accountButton() reach follow the names and rects just set.
        w->rebuildCanvas();
        // The names hold a quote, a percent sign and an underscore, with 500 公司 and axb 公司 as near
        // misses, so a search that read them as wildcards or broke on the quote would list extra
        // accounts or fail.
        for (const char *name : {"北京甲公司", "O'Brien 公司", "50% 公司", "500 公司", "a_b 公司", "axb 公司"})
            addPayee(QString::fromUtf8(name), QStringLiteral("帐号-") + QString::fromUtf8(name));
        data.database.execute("insert into 汇款人帐户信息 (汇出公司名称, 汇出账号) values ('上海乙公司', '8888')");
        // Clearing the record leaves only each test's own dialogs, notices and errors, so exact
        // counts such as two RemitterPicker entries hold.
        prompter.shown.clear();
    }
    void addPayee(const QString &name, const QString &account)
    {
        data.database.execute("insert into 收款人帐户信息 (收款人全称, 收款人账号) values (?, ?)", {name, account});
    }
    // The k-th editor of a group, counted from 1 as in the record set up above.
    ItemEdit *item(ItemGroup g, int k) const { return w->canvas().editor(g, k); }
    int payeesNamed(const QString &name)
    {
        return data.database.scalar("select count(*) from 收款人帐户信息 where 收款人全称 = ?", {name}).toInt();
    }

    // Picker scripts: search column and text, then a double-click on a row
    // (or a button pressed).
    struct Pick {
        Pick(QString c, QString t, int r = 0, QString b = {}) : column(c), text(t), row(r), button(b) {}
        QString column, text;
        int row = 0;
        QString button;     // pressed instead of the double-click when set
        QStringList listed; // the accounts listed before the choice
    };
    // The lambda holds pick by reference, so pick must outlive the click that runs the script;
    // what the picker lists is left in pick.listed.
    void inPicker(Pick &pick)
    {
        prompter.dialogs.push_back([&pick](QDialog &d) {
            auto &picker = dynamic_cast<AccountPicker &>(d);
            // An empty column keeps whatever column the picker preselected.
            if (!pick.column.isEmpty())
                picker.searchColumn()->setCurrentText(pick.column);
            picker.searchText()->setText(pick.text);
            picker.findChild<QToolButton *>("searchButton")->click();
            // Column 1 of each row is read as the account name, so listed follows the grid's own
            // order.
            for (int i = 0; i < picker.accounts().rowCount(); ++i)
                pick.listed << picker.accounts().textAt(i, 1);
            if (!pick.button.isEmpty()) {
                // Every button whose caption matches is clicked.
                for (QPushButton *b : picker.findChildren<QPushButton *>())
                    if (b->text() == pick.button)
                        b->click();
            } else {
                views::DatasetGrid *grid = picker.grid();
                // A double-click on column 1 of the chosen row is the choice; on an empty grid the
                // index is invalid.
                emit grid->doubleClicked(grid->model()->index(pick.row, 1));
            }
            return picker.result();
        });
    }
};

ZP_STORE_ENGINES(AccountPickers);

TEST_P(AccountPickers, PayeeButtonSearchAndDoubleClickFillTheBill)
{
    QToolButton *button = w->canvas().accountButton(ItemGroup::Payee, 1);
    ASSERT_TRUE(button);
    item(ItemGroup::Payee, 3)->setText("留着");
    // Sorted by name the six accounts run 50%, 500, O'Brien, a_b, axb, 北京甲, so row 2 is O'Brien
    // 公司.
    Pick pick{"收款人全称", "公司", 2};
    inPicker(pick);
    button->click();
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"PayeePicker"});
    // Every account containing the text, by name.
    EXPECT_EQ(pick.listed, (QStringList{"50% 公司", "500 公司", "O'Brien 公司", "a_b 公司", "axb 公司", "北京甲公司"}));
    EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), "O'Brien 公司");
    EXPECT_EQ(item(ItemGroup::Payee, 2)->text(), "帐号-O'Brien 公司");
    EXPECT_EQ(item(ItemGroup::Payee, 3)->text(), "留着"); // no account column
    // "返回" takes the current account too.
    Pick back{"收款人全称", "50%", 0, "返回"};
    inPicker(back);
    button->click();
    EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), "50% 公司");
    // The search column is kept for the next opening.
    EXPECT_EQ(textfile::readGbkLines(dir.path("set/skr_field")).value_or(QStringList()), QStringList{"收款人全称"});
}

// Both pickers' search boxes show a company name whole, and the picker still
// fits a 1280-pixel screen.
TEST_P(AccountPickers, SearchBoxesHoldACompanyName)
{
    const QString name = QStringLiteral("北京市海淀区中关村科技发展有限责任公司"); // 20 characters
    for (QToolButton *button : {w->canvas().accountButton(ItemGroup::Payee, 1), w->canvas().accountButton(ItemGroup::Remitter, 1)}) {
        ASSERT_TRUE(button);
        bool whole = false;
        int width = 0;
        // Shown and events processed before measuring, so the search box has its laid-out width.
        prompter.dialogs.push_back([&](QDialog &d) {
            d.show();
            QApplication::processEvents();
            whole = showsWhole(*dynamic_cast<AccountPicker &>(d).searchText(), name);
            width = d.width();
            // Rejecting leaves the bill as it was for the remitter button's turn.
            return int(QDialog::Rejected);
        });
        button->click();
        EXPECT_TRUE(whole) << button->objectName().toStdString();
        EXPECT_LE(width, 1280);
    }
}

TEST_P(AccountPickers, SearchTextsAreTakenLiterally)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"O'Brien", {"O'Brien 公司"}},
        {"50%", {"50% 公司"}},
        {"a_b", {"a_b 公司"}},
        {"", {"50% 公司", "500 公司", "O'Brien 公司", "a_b 公司", "axb 公司", "北京甲公司"}},
    };
    for (const auto &[text, expected] : cases) {
        // 取消 closes right after the listing, so only the search itself is tested.
        Pick pick{"收款人全称", QString::fromUtf8(text), 0, "取消"};
        inPicker(pick);
        // Cleared first so any copy on 取消 would show.
        item(ItemGroup::Payee, 1)->clear();
        w->canvas().accountButton(ItemGroup::Payee, 1)->click();
        EXPECT_EQ(pick.listed, expected) << text;
        EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), ""); // 取消 copies nothing
    }
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

// One rule on both engines: Latin letters match in either case, a number
// column is searched as its text, and a field added with capitals (as the
// structure editor makes it) is found by its name.
TEST_P(AccountPickers, SearchesFindTheSameAccountsOnBothEngines)
{
    // Memo2 is added through the structure rules' statement, then filled on 500 公司 alone.
    data.database.execute(*maintenance::addFieldStatement("收款人帐户信息", "Memo2", 0, 20));
    data.database.execute("update 收款人帐户信息 set \"Memo2\" = ? where 收款人全称 = ?", {"Urgent", "500 公司"});
    const bool onServer = GetParam() == StoreEngine::PostgreSQL;
    const struct {
        const char *column, *text;
        QStringList found;
    } cases[] = {
        {"收款人全称", "o'brien", {"O'Brien 公司"}},
        {"收款人全称", "A_B", {"a_b 公司"}},
        {"收款人账号", "帐号-AXB", {"axb 公司"}},
        {"ID", "2", {"O'Brien 公司"}},
        {"Memo2", "urgent", {"500 公司"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column + std::string(" ") + c.text);
        // Cleared per case so the error check covers only this search.
        prompter.shown.clear();
        // The server keeps the schema's unquoted ID as id, and lists it so.
        const QString column = onServer && QString(c.column) == "ID" ? QStringLiteral("id") : QString(c.column);
        Pick pick{column, QString::fromUtf8(c.text), 0, "取消"};
        inPicker(pick);
        w->canvas().accountButton(ItemGroup::Payee, 1)->click();
        EXPECT_EQ(pick.listed, c.found) << pick.listed.join('|').toStdString();
        EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('|').toStdString();
    }
}

TEST_P(AccountPickers, ThePayeeTargets)
{
    // A print record and an attached row being entered.
    data.printRecords.append();
    data.printRecords.post();
    struct Case {
        accounts::PayeeTarget target;
        store::Dataset *row;
        QString expectedName; // what the row's 收款人全称 holds after the choice, or "-" for no such column
    };
    const Case cases[] = {
        {accounts::PayeeTarget::PrintRecord, &data.printRecords, "北京甲公司"},
        // The attached rows have none of the account columns: nothing is copied, nothing fails.
        {accounts::PayeeTarget::AttachedRow, &data.attachedRows, "-"},
        {accounts::PayeeTarget::Bill, nullptr, "北京甲公司"},
    };
    for (const Case &c : cases) {
        // The attached row is appended just before its own case, after the print record case has
        // posted.
        if (c.target == accounts::PayeeTarget::AttachedRow) {
            data.attachedRows.append();
            data.attachedRows.post();
        }
        Pick pick{"收款人全称", "北京"};
        inPicker(pick);
        // selectPayee is called directly with each target; canvas and record are passed every
        // time, and only the Bill case expects the canvas item filled.
        accounts::selectPayee(data, prompter, dir.appDir(), c.target, &w->canvas(), &w->record(), w);
        EXPECT_EQ(pick.listed, QStringList{"北京甲公司"});
        if (c.row && c.row->hasField("收款人全称")) {
            EXPECT_EQ(c.row->state(), store::Dataset::State::Edit);
            EXPECT_EQ(c.row->text("收款人全称"), c.expectedName);
            EXPECT_EQ(c.row->text("收款人账号"), "帐号-北京甲公司");
            // Posting ends the edit so the print record is back in Browse before the next case.
            c.row->post();
        } else if (c.row) {
            EXPECT_EQ(c.expectedName, "-");
            EXPECT_EQ(c.row->state(), store::Dataset::State::Browse);
        } else {
            EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), c.expectedName);
        }
    }
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.all().join('\n').toStdString();
}

TEST_P(AccountPickers, EmptyListClosesWithoutTouchingTheBill)
{
    data.database.execute("delete from 收款人帐户信息");
    item(ItemGroup::Payee, 1)->setText("手写");
    // Empty column and text keep the picker's own column with an empty search, which lists nothing
    // after the delete; the script's double-click then falls on row 0 of an empty grid.
    Pick pick{"", ""};
    inPicker(pick);
    w->canvas().accountButton(ItemGroup::Payee, 1)->click();
    EXPECT_TRUE(pick.listed.isEmpty());
    EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), "手写");
}

TEST_P(AccountPickers, RemitterDoubleClickFillsAndDatesTheBillButReturnDoesNot)
{
    // 2003 differs from the current year, so any dating of the bill shows in yearBox.
    w->yearBox->setValue(2003);
    Pick back{"", "", 0, "返回"};
    inPicker(back);
    item(ItemGroup::Remitter, 1)->setText("旧");
    w->canvas().accountButton(ItemGroup::Remitter, 1)->click();
    EXPECT_EQ(item(ItemGroup::Remitter, 1)->text(), "旧");
    EXPECT_EQ(w->yearBox->value(), 2003);

    Pick pick{"", ""};
    inPicker(pick);
    w->canvas().accountButton(ItemGroup::Remitter, 1)->click();
    // Exactly two openings, because SetUp cleared the record.
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"RemitterPicker", "RemitterPicker"}));
    EXPECT_EQ(item(ItemGroup::Remitter, 1)->text(), "上海乙公司");
    EXPECT_EQ(item(ItemGroup::Remitter, 2)->text(), "8888");
    EXPECT_EQ(w->yearBox->value(), QDate::currentDate().year());
}

TEST_P(AccountPickers, AnItemWithItsOwnListOpensTheDictionaryChooser)
{
    // With 收款人全称 saved in the single-select list, its account button opens the value chooser
    // instead of the picker.
    ASSERT_TRUE(singleselect::save(dir.appDir(), {"收款人全称"}));
    prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QPushButton *>("backButton")->click(); // 返回: the item is cleared
        return d.result();
    });
    item(ItemGroup::Payee, 1)->setText("x");
    w->canvas().accountButton(ItemGroup::Payee, 1)->click();
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"ValueChooser"});
    EXPECT_EQ(item(ItemGroup::Payee, 1)->text(), "");
}

TEST_P(AccountPickers, ChooserButtonsOfListedItems)
{
    ASSERT_TRUE(singleselect::save(dir.appDir(), {"汇出账号", "附加信息"}));
    data.database.execute("insert into 字典 (字段名称, 字典内容) values ('附加信息', '见附件'), ('附加信息', '急')");
    // Rebuilt so the newly listed items get their single buttons.
    w->rebuildCanvas();
    ASSERT_TRUE(w->canvas().singleButton(ItemGroup::Remitter, 2));
    ASSERT_TRUE(w->canvas().singleButton(ItemGroup::Payee, 3));
    struct Case {
        int row; // the row double-clicked; -1 closes by the frame
        QString text;
    };
    // The -1 case closes without a choice and expects the 急 left by the case before it.
    for (const Case &c : {Case{1, "急"}, Case{-1, "急"}, Case{0, "见附件"}}) {
        prompter.dialogs.push_back([row = c.row](QDialog &d) {
            auto &chooser = dynamic_cast<views::ValueChooser &>(d);
            if (row >= 0)
                emit chooser.grid()->doubleClicked(chooser.grid()->model()->index(row, 1));
            return chooser.result();
        });
        w->canvas().singleButton(ItemGroup::Payee, 3)->click();
        EXPECT_EQ(item(ItemGroup::Payee, 3)->text(), c.text) << c.row;
    }
    EXPECT_EQ(prompter.texts("dialog"), (QStringList{"ValueChooser", "ValueChooser", "ValueChooser"}));
}

TEST_P(AccountPickers, SavingTheBillAddsItsNewAccountsOnce)
{
    w->newBillButton->click();
    item(ItemGroup::Payee, 1)->setText("O'Brien 新公司");
    item(ItemGroup::Payee, 2)->setText("123");
    item(ItemGroup::Remitter, 1)->setText("丙公司");
    // Saved twice with the same new names; the count of 1 below shows the second save adds no
    // duplicate.
    ASSERT_TRUE(w->saveTemplate()) << prompter.all().join('\n').toStdString();
    ASSERT_TRUE(w->saveTemplate()) << prompter.all().join('\n').toStdString();
    EXPECT_EQ(payeesNamed("O'Brien 新公司"), 1);
    EXPECT_EQ(data.database.scalar("select 收款人账号 from 收款人帐户信息 where 收款人全称 = ?", {"O'Brien 新公司"})
                  .toString(),
              "123");
    EXPECT_EQ(data.database.scalar("select count(*) from 汇款人帐户信息 where 汇出公司名称 = '丙公司'").toInt(), 1);
    // An existing account is never changed from a bill.
    item(ItemGroup::Payee, 2)->setText("456");
    ASSERT_TRUE(w->saveTemplate());
    EXPECT_EQ(data.database.scalar("select 收款人账号 from 收款人帐户信息 where 收款人全称 = ?", {"O'Brien 新公司"})
                  .toString(),
              "123");
}

// The structure editor dropped one side's name column from the print
// records: saving still adds the other side's new account.
TEST_P(AccountPickers, EachSideIsAddedWithoutTheOthersNameColumn)
{
    struct Case {
        const char *dropped;
        ItemGroup typed;
        const char *table;
        const char *nameField;
    };
    const Case cases[] = {
        {"收款人全称", ItemGroup::Remitter, "汇款人帐户信息", "汇出公司名称"},
        {"汇出公司名称", ItemGroup::Payee, "收款人帐户信息", "收款人全称"},
    };
    // The template loaded at start; its parent's text is the bank, which reopen passes with the
    // bill name to reload the print records after each schema change.
    const QTreeWidgetItem *loaded = w->templateTree->currentItem();
    ASSERT_TRUE(loaded && loaded->parent());
    auto reopen = [&] { data.openPrintRecords(loaded->parent()->text(0), loaded->text(0)); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dropped);
        // Dropping one side's name column leaves only the other side's to save from.
        data.database.execute(QStringLiteral("alter table 打印数据 drop column %1").arg(c.dropped));
        reopen();
        ASSERT_FALSE(data.printRecords.hasField(c.dropped));
        w->newBillButton->click();
        const QString name = QStringLiteral("新单位 ") + c.nameField;
        item(c.typed, 1)->setText(name);
        ASSERT_TRUE(w->saveTemplate()) << prompter.all().join('\n').toStdString();
        EXPECT_EQ(data.database
                      .scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(c.table, c.nameField), {name})
                      .toInt(),
                  1);
        // The column is restored and the records reopened so the next case starts from the full
        // table.
        data.database.execute(QStringLiteral("alter table 打印数据 add %1 VARCHAR(100)").arg(c.dropped));
        reopen();
    }
}

TEST_P(AccountPickers, ItemNamesOnTheBillBecomeNoAccounts)
{
    const int before = data.database.scalar("select count(*) from 收款人帐户信息").toInt();
    // This command puts each item's name into its text, so 收款人全称 stands where a payee name would
    // be typed.
    w->command("位置调试状态提示")->trigger();
    ASSERT_EQ(item(ItemGroup::Payee, 1)->text(), "收款人全称");
    ASSERT_TRUE(w->saveTemplate());
    EXPECT_EQ(data.database.scalar("select count(*) from 收款人帐户信息").toInt(), before);
    EXPECT_EQ(payeesNamed("收款人全称"), 0);
}

TEST_P(AccountPickers, SavingWithoutAPayeeNameAddsNoPayee)
{
    const int before = data.database.scalar("select count(*) from 收款人帐户信息").toInt();
    w->newBillButton->click();
    item(ItemGroup::Payee, 2)->setText("123");
    ASSERT_TRUE(w->saveTemplate());
    EXPECT_EQ(data.database.scalar("select count(*) from 收款人帐户信息").toInt(), before);
}

TEST_P(AccountPickers, TheLastSearchColumnIsPreselected)
{
    // The file holds the last column in GBK with a CRLF line end.
    const std::pair<QByteArray, QString> cases[] = {
        {"收款人账号\r\n", "收款人账号"},
        {"已删除的列\r\n", "收款人全称"}, // no longer a column: the second column stays
        {"", "收款人全称"},
    };
    for (const auto &[file, expected] : cases) {
        // The empty case writes a file with no bytes.
        dir.write("set/skr_field", file.isEmpty() ? QByteArray() : gbk::encode(QString::fromUtf8(file)));
        QString selected;
        prompter.dialogs.push_back([&selected](QDialog &d) {
            selected = dynamic_cast<AccountPicker &>(d).searchColumn()->currentText();
            return int(QDialog::Rejected);
        });
        w->canvas().accountButton(ItemGroup::Payee, 1)->click();
        EXPECT_EQ(selected, expected) << file.constData();
    }
}

TEST_P(AccountPickers, GridLayoutIsSharedWithTheEditorAndClearedForTheWindowOnly)
{
    // A damaged file is reported and the picker shows every column.
    dir.write("danju/skr.dbg", "TPF0\x0F");
    int columns = 0;
    prompter.dialogs.push_back([&columns](QDialog &d) {
        auto &picker = dynamic_cast<AccountPicker &>(d);
        QHeaderView *h = picker.grid()->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            columns += h->isSectionHidden(i) ? 0 : 1;
        // The operator hides the key column and saves the layout.
        h->hideSection(0);
        picker.findChild<QPushButton *>("saveLayoutButton")->click();
        return int(QDialog::Rejected);
    });
    w->canvas().accountButton(ItemGroup::Payee, 1)->click();
    EXPECT_EQ(prompter.texts("error").size(), 1);
    EXPECT_EQ(columns, data.payeeAccounts.fieldCount());
    const auto saved = gridlayout::load(dir.path("danju/skr.dbg"));
    ASSERT_TRUE(saved);
    // One field fewer than the table, with 收款人全称 first.
    EXPECT_EQ(saved->size(), data.payeeAccounts.fieldCount() - 1);
    EXPECT_EQ(saved->first().fieldName, "收款人全称");

    // The editor reads the same file; 清除格式 shows all again, the file stays.
    prompter.dialogs.push_back([&columns](QDialog &d) {
        auto &editor = dynamic_cast<AccountEditor &>(d);
        EXPECT_TRUE(editor.grid()->horizontalHeader()->isSectionHidden(0));
        editor.findChild<QPushButton *>("clearLayoutButton")->click();
        EXPECT_FALSE(editor.grid()->horizontalHeader()->isSectionHidden(0));
        EXPECT_TRUE(editor.accounts().isOpen());
        return int(QDialog::Rejected);
    });
    // The account editor reads the same danju/skr.dbg layout; 清除格式 shows the key column again
    // without rewriting the file, as the load after it checks.
    w->command("收款人帐号资料")->trigger();
    EXPECT_EQ(gridlayout::load(dir.path("danju/skr.dbg")), saved);
}

} // namespace
