/*
 * Tests the dictionary dialogs against every store engine: the value chooser, the currency
 * dictionary editor and the dialog that picks which print items offer the chooser. SetUp copies
 * the schema into a fresh app folder, connects OfficeData to the engine under test and stores two
 * 用途 values. A modal dialog is driven by a function queued in prompter.dialogs beforehand. The
 * prompter hands it the dialog and uses its return value as the dialog's result, so every script
 * is queued before the call that opens the dialog.
 */
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DictionaryDialogs.h"
#include "store/SingleSelectList.h"
#include "store/OfficeData.h"
#include "views/PickListItemsDialog.h"
#include "common/Gbk.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "store/StoreEngines.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace store;
using namespace views;

namespace {

class DictionaryDialogsTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override
    {
        // The schema is read from the source assets, so the test never depends on an installed
        // copy.
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        data.connectDatabase(dir.appDir());
        // The chooser lists these two values in this order, so row 1 is 货款.
        for (const char *v : {"房租", "货款"})
            data.database.execute("insert into 字典 (字段名称, 字典内容) values ('用途', ?)", {QString::fromUtf8(v)});
    }
    // Clicks the first button with this exact caption, and fails the test if there is none.
    static void click(QDialog &d, const QString &caption)
    {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // Script for the chooser: what to do in it.
    void inChooser(std::function<void(ValueChooser &)> act)
    {
        // The return value becomes the dialog's result. A script that clicks nothing leaves the
        // result a dialog closed by its frame has.
        prompter.dialogs.push_back([act](QDialog &d) {
            auto &chooser = dynamic_cast<ValueChooser &>(d);
            act(chooser);
            return chooser.result();
        });
    }
    static void doubleClick(ValueChooser &chooser, int row)
    {
        DatasetGrid *grid = chooser.grid();
        // The signal is emitted directly on column 1 of the row, as a double-click on the value
        // would emit it.
        emit grid->doubleClicked(grid->model()->index(row, 1));
    }

    TestAppDir dir{false};
    ScriptedPrompter prompter;
    // Members are built in the order they are declared, so the prompter exists before OfficeData
    // is given it.
    OfficeData data{prompter};
};

} // namespace

ZP_STORE_ENGINES(DictionaryDialogsTest);

TEST_P(DictionaryDialogsTest, TheChooserAnswersWithTheValueNothingOrAnEmptyText)
{
    inChooser([](ValueChooser &c) { doubleClick(c, 1); });
    EXPECT_EQ(chooseDictionaryValue(data, prompter, "用途"), std::optional<QString>("货款"));
    inChooser([](ValueChooser &c) { click(c, "返回"); });
    // 返回 gives an empty text rather than no answer, which callers can tell apart from a closed
    // chooser.
    EXPECT_EQ(chooseDictionaryValue(data, prompter, "用途"), std::optional<QString>(""));
    inChooser([](ValueChooser &) {}); // closed by its frame
    EXPECT_EQ(chooseDictionaryValue(data, prompter, "用途"), std::nullopt);
    EXPECT_EQ(prompter.texts("dialog"), QStringList({"ValueChooser", "ValueChooser", "ValueChooser"}));
}

TEST_P(DictionaryDialogsTest, AValueAddedInAnEmptyChooserCarriesTheItemsName)
{
    inChooser([](ValueChooser &c) {
        EXPECT_EQ(c.grid()->model()->rowCount(), 0);
        click(c, "添加");
        DatasetModel *m = c.grid()->datasetModel();
        // A value with a quote mark is stored and read back as it was typed.
        m->setData(m->index(0, m->dataset().fieldIndex("字典内容")), "O'Brien", Qt::EditRole);
        click(c, "保存");
        doubleClick(c, 0);
    });
    EXPECT_EQ(chooseDictionaryValue(data, prompter, "收款人全称"), std::optional<QString>("O'Brien"));
    EXPECT_EQ(data.dictionaryValues("收款人全称"), QStringList{"O'Brien"});
    // The new row is filed under the item the chooser was opened for.
    EXPECT_EQ(data.database.scalar("select 字段名称 from 字典 where 字典内容 = ?", {"O'Brien"}).toString(),
              "收款人全称");
}

TEST_P(DictionaryDialogsTest, TheCurrencyEditorChangesTheCurrencyList)
{
    prompter.dialogs.push_back([](QDialog &d) {
        auto &editor = dynamic_cast<DictionaryEditor &>(d);
        DatasetModel *m = editor.grid()->datasetModel();
        EXPECT_EQ(m->rowCount(), 2);
        click(editor, "删除"); // the first symbol goes at once, without a question
        click(editor, "添加");
        m->setData(m->index(0, m->dataset().fieldIndex("字典内容")), "€", Qt::EditRole);
        click(editor, "保存");
        click(editor, "返回");
        return editor.result();
    });
    editCurrencyDictionary(data, prompter);
    EXPECT_EQ(currencySymbols(data), (QStringList{"$", "€"}));
    // Deleting asked nothing.
    EXPECT_TRUE(prompter.texts("ask").isEmpty());
}

TEST_P(DictionaryDialogsTest, ChoosingTheItemsThatOfferTheChooser)
{
    // 用途 is already chosen when the dialog opens.
    singleselect::save(dir.appDir(), {"用途"});
    PickListItemsDialog dialog(data, prompter, dir.appDir());
    QListWidget *left = dialog.allItems();
    EXPECT_EQ(left->count(), data.database.columnNames("打印数据").size());
    EXPECT_EQ(dialog.chosen(), QStringList{"用途"});

    dialog.addSelected(); // nothing selected on the left
    left->setCurrentRow(left->row(left->findItems("收款人全称", Qt::MatchExactly).first()));
    dialog.addSelected();
    dialog.addSelected(); // a second time keeps one entry
    EXPECT_EQ(dialog.chosen(), (QStringList{"用途", "收款人全称"}));

    QListWidget *right = dialog.chosenItems();
    right->setCurrentRow(0);
    dialog.moveUp(); // the first cannot go up
    right->setCurrentRow(1);
    dialog.moveUp();
    EXPECT_EQ(dialog.chosen(), (QStringList{"收款人全称", "用途"}));
    EXPECT_EQ(right->currentRow(), 0);
    right->setCurrentRow(1);
    dialog.moveDown(); // the last stays, silently
    EXPECT_EQ(prompter.texts("message"),
              (QStringList{"请在左边列表中选择一个字段！", "请在右边的列表中选择一个字段！"}));

    dialog.chooseAll();
    // Saving writes each chosen name in GBK with CRLF, in the list's order.
    dialog.save();
    QFile f(singleselect::filePath(dir.appDir()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (const QString &c : data.database.columnNames("打印数据"))
        expected += gbk::encode(c) + "\r\n";
    EXPECT_EQ(f.readAll(), expected);

    right->clearSelection();
    right->setCurrentItem(nullptr);
    // Removing with nothing current in the right list gives the third message.
    dialog.removeSelected();
    EXPECT_EQ(prompter.texts("message").size(), 3);
    dialog.removeAll();
    EXPECT_TRUE(dialog.chosen().isEmpty());
}
