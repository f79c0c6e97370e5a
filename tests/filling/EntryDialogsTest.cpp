/*
 * Tests the record-entry side of the program. It checks the width rule of entryfields::editWidth
 * and how EntryDialog picks its fields from a list file kept beside the template. It also checks
 * that the dialog's edits follow the current print record, and that EntryFieldsEditor writes such
 * a list file. The EntryDialogs fixture reuses BillFixture. Each dialog test loads or builds the
 * template and calls start() before opening a dialog, because the dialog works on the data
 * module's open datasets.
 */
#include "BillFixture.h"

#include "common/TextFile.h"
#include "filling/BoundEdits.h"
#include "filling/EntryDialogs.h"
#include "filling/EntryFields.h"
#include "templates/Catalogue.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using store::FieldKind;

namespace {

TEST(EntryFields, WidthRule)
{
    struct Case {
        FieldKind kind;
        int size;
        double points;
        int area;
        int width;
    };
    const Case cases[] = {
        {FieldKind::Text, 30, 9, 540, 216},     // 30 × 9 × 0.8
        {FieldKind::Text, 3, 9, 540, 80},       // under the minimum
        {FieldKind::Text, 100, 9, 540, 370},    // cut at the area's edge: 540 − 140 − 30
        {FieldKind::Date, 0, 9, 540, 80},       // 75.6 → 76, then the minimum
        {FieldKind::Date, 0, 12, 540, 101},     // 100.8
        {FieldKind::Float, 0, 9, 540, 126},     // 9 × 20 × 0.7
        {FieldKind::Integer, 0, 10, 540, 140},
        {FieldKind::Currency, 0, 9, 540, 80},   // money follows the general rule
        {FieldKind::Text, 30, 9, 200, 80},      // an area too narrow still gives 80
    };
    // The streamed kind, size, points and area name the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(entryfields::editWidth(c.kind, c.size, c.points, c.area), c.width)
            << int(c.kind) << " " << c.size << " " << c.points << " " << c.area;
}

struct EntryDialogs : BillFixture {
    // The list file for a dialog kind, derived from the template's .dat path.
    QString listFile(int kind) const
    {
        return entryfields::listFile(catalogue::templatePath(app.appDir(), bank, bill, ".dat"), kind);
    }
    // Collects Label1, Label2 and so on, stopping at the first missing number, so a gap hides
    // every later label.
    static QStringList labels(const EntryDialog &d)
    {
        QStringList out;
        for (int k = 1;; ++k) {
            auto *l = d.findChild<QLabel *>(QStringLiteral("Label%1").arg(k));
            if (!l)
                return out;
            out << l->text();
        }
    }
};

ZP_STORE_ENGINES(EntryDialogs);

TEST_P(EntryDialogs, TheListFileChoosesTheFields)
{
    loadShippedCheque();
    start();
    const QStringList all = data.printRecords.fieldNames();
    // The template must have more fields than the limit, so the case with no file shows only the
    // first 50.
    ASSERT_GT(all.size(), entryfields::MaxFields);
    struct Case {
        const char *why;
        std::optional<QStringList> file;
        QStringList shown;
        std::optional<QStringList> fileAfter;
    };
    // With no list, up to 50 fields show. Names missing from the table are dropped and the file is
    // rewritten without them. When none remain, all fields show and the file is left empty.
    const Case cases[] = {
        {"no file", std::nullopt, all.mid(0, 50), std::nullopt},
        {"a dropped field", QStringList{"用途", "旧字段", "金额"}, {"用途", "金额"}, QStringList{"用途", "金额"}},
        {"no field at all", QStringList{"旧字段"}, all.mid(0, 50), QStringList{}},
    };
    for (const Case &c : cases) {
        // Each case starts with no list file.
        QFile::remove(listFile(1));
        if (c.file) {
            ASSERT_TRUE(textfile::writeGbkLines(listFile(1), *c.file));
        }
        EntryDialog dialog(1, data, prompter, app.appDir());
        EXPECT_EQ(labels(dialog), c.shown) << c.why;
        EXPECT_EQ(textfile::readGbkLines(listFile(1)), c.fileAfter) << c.why;
    }
    // None of the cases raises a prompt.
    EXPECT_TRUE(prompter.all().isEmpty()) << prompter.all().join('\n').toStdString();
}

TEST_P(EntryDialogs, EditsFollowTheRowAndEnterInTheLastAddsARecord)
{
    loadShippedCheque();
    putRecord("20100105_0001", {{"用途", "房租"}, {"金额", 12.5}});
    start();
    ASSERT_TRUE(textfile::writeGbkLines(listFile(1), {"用途", "票据号码"}));
    EntryDialog dialog(1, data, prompter, app.appDir());
    const QList<QLineEdit *> edits = dialog.edits().edits();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "房租");
    // A text of 100 characters reaches the area's edge.
    EXPECT_EQ(edits[0]->geometry(), QRect(140, 42, 540 - 140 - 30, 22));
    edits[1]->setFocus();
    edits[1]->setText("");
    // Typing into a bound edit is expected to put the dataset into edit state and write the field
    // at once.
    QTest::keyClicks(edits[1], "NO.1");
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Edit);
    EXPECT_EQ(data.printRecords.text("票据号码"), "NO.1");
    dialog.findChild<QPushButton *>("saveButton")->click(); // 保存
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Browse);

    // On the last record Enter in the last edit starts a new one with the defaults.
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_EQ(data.printRecords.state(), store::Dataset::State::Insert);
    // The new record takes the template's bank as a default.
    EXPECT_EQ(data.printRecords.text("银行名称"), bank);
    EXPECT_EQ(edits[0]->text(), "");
}

TEST_P(EntryDialogs, NoBillTypeGivesNoEdits)
{
    start();
    // Set after start(), so only the dialog sees no bill selected.
    billSelected = false;
    EntryDialog dialog(2, data, prompter, app.appDir());
    EXPECT_TRUE(dialog.edits().edits().isEmpty());
    EXPECT_EQ(prompter.texts("notice"), QStringList{"未选择票据！"});
    // The attached-entry flag is expected to be set even though the dialog made no edits.
    EXPECT_TRUE(EntryDialog::attachedEntryOpen());
}

TEST_P(EntryDialogs, FieldListEditor)
{
    start();
    const QString file = listFile(2);
    EntryFieldsEditor select(data.attachedRows.fieldNames(), file, prompter);
    // Clicks a button found by its caption; an unknown caption fails the test.
    auto click = [&](const char *caption) {
        for (QPushButton *b : select.findChildren<QPushButton *>())
            if (b->text() == QString::fromUtf8(caption))
                return b->click();
        FAIL() << caption;
    };
    click("添加");
    select.allFields()->setCurrentRow(2);
    click("添加");
    click("添加"); // once only
    select.allFields()->setCurrentRow(1);
    click("添加");
    select.chosenFields()->setCurrentRow(0);
    click("上移");
    // 下移 moves names[2] below names[1], leaving the order names[1], names[2] with the moved row
    // current.
    click("下移");
    EXPECT_EQ(select.chosenFields()->currentRow(), 1);
    click("保存");
    const QStringList names = data.attachedRows.fieldNames();
    EXPECT_EQ(textfile::readGbkLines(file), (QStringList{names[1], names[2]}));
    // Exactly two messages are expected across all the clicks, the first asking for a choice in
    // the left list.
    EXPECT_EQ(prompter.texts("message"),
              (QStringList{"请在左边列表中选择一个字段！", "请在右边的列表中选择一个字段！"}));
    // 全选 chooses every field in table order.
    click("全选");
    EXPECT_EQ(select.chosen(), names);
}

} // namespace
