/*
 * Drives the combined-query and single-condition dialogs through their widgets on each engine. It
 * checks the fields, operators and relations they open with. It checks that a click, runQuery or
 * Enter runs the search and shows the count and total. It checks that a refused query keeps the
 * last count, and that each click of the show-list box calls link.showDataPage.
 */
#include "SearchFixture.h"
#include "search/CombinedQueryDialog.h"
#include "search/SingleConditionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class SearchDialogsTest : public SearchFixture {};
ZP_STORE_ENGINES(SearchDialogsTest);

TEST_P(SearchDialogsTest, CombinedQueryOpensWithRowsOffAndRunsAtOnce)
{
    CombinedQueryDialog w(*data, prompter, link);
    EXPECT_EQ(w.windowTitle(), "综合查询窗口");
    EXPECT_EQ(w.size(), QSize(563, 239));
    QStringList columns = search::printColumns(*data);
    // The key column: "ID" on the file, folded to "id" on the server.
    columns.removeIf([](const QString &c) { return c.compare("ID", Qt::CaseInsensitive) == 0; });
    for (int i = 0; i < CombinedQueryDialog::RowCount; ++i) {
        // The field boxes list every print column except the key column, and row i starts on
        // column i.
        EXPECT_EQ(w.fieldBox(i)->currentText(), columns[i]);
        EXPECT_EQ(w.fieldBox(i)->count(), columns.size());
        EXPECT_EQ(w.operatorBox(i)->currentText(), "包含");
        EXPECT_TRUE(w.valueEdit(i)->text().isEmpty());
        EXPECT_EQ(w.relationBox(i) != nullptr, i > 0);
        if (i > 0) {
            EXPECT_EQ(w.relationBox(i)->currentText(), "同时满足");
        }
    }
    EXPECT_EQ(w.countEdit()->text(), "0");

    // 查询 at once: every record of the bill type, counted and totalled.
    data->printRecords.close();
    // With every row on 包含 and empty, the query finds all five records of the bill type and
    // reopens the list closed above.
    w.findChild<QPushButton *>("queryButton")->click();
    EXPECT_EQ(w.countEdit()->text(), "5");
    EXPECT_EQ(total, "金额汇总：48300.50￥");

    // Rows set by the operator keep their settings across runs.
    w.fieldBox(0)->setCurrentText("金额");
    w.operatorBox(0)->setCurrentText("大于等于");
    w.valueEdit(0)->setText("10000");
    w.fieldBox(2)->setCurrentText("用途");
    w.valueEdit(2)->setText("货款");
    // Row 0 (金额 >= 10000) and row 2 (用途 containing 货款) keep records 1 (12000) and 3 (15000.50),
    // 27000.50 in all. Row 1 stays on 包含 with no value and narrows nothing.
    w.runQuery();
    EXPECT_EQ(w.countEdit()->text(), "2");
    EXPECT_EQ(total, "金额汇总：27000.50￥");
    // A refused query leaves the count as it was.
    w.operatorBox(0)->setCurrentText("前缀");
    w.runQuery();
    EXPECT_EQ(w.countEdit()->text(), "2");
    EXPECT_EQ(prompter.texts("notice"), QStringList{"金额查询条件错误！"});
    EXPECT_EQ(w.operatorBox(2)->currentText(), "包含");

    w.findChild<QCheckBox *>("showListBox")->click();
    w.findChild<QCheckBox *>("showListBox")->click();
    // One showDataPage call per click, whether the click checks or unchecks the box.
    EXPECT_EQ(dataPageShown, 2);
}

TEST_P(SearchDialogsTest, SingleConditionShowsTheBillNumberFieldAndRunsOnEnter)
{
    SingleConditionDialog w(*data, prompter, link);
    EXPECT_EQ(w.windowTitle(), "单条件查询");
    EXPECT_EQ(w.fieldBox()->currentText(), "票据号码");
    EXPECT_EQ(w.fieldBox()->itemText(0).toUpper(), "ID");
    w.fieldBox()->setCurrentText("收款人全称");
    w.valueEdit()->setText("甲");
    QTest::keyClick(w.valueEdit(), Qt::Key_Return);
    EXPECT_EQ(listed(), (QStringList{"3", "1"}));
    EXPECT_EQ(total, "金额汇总：27000.50￥");
    w.findChild<QCheckBox *>("showListBox")->click();
    EXPECT_EQ(dataPageShown, 1);
}

TEST_P(SearchDialogsTest, SingleConditionWithoutBillNumberColumnShowsTheFirstField)
{
    data->printRecords.close();
    data->attachedRows.close();
    data->database.execute("alter table 打印数据 drop column 票据号码");
    SingleConditionDialog w(*data, prompter, link);
    // With 票据号码 dropped, the dialog falls back to its first field, ID in either letter case.
    EXPECT_EQ(w.fieldBox()->currentText().toUpper(), "ID");
}

} // namespace
