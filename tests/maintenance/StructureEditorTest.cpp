/*
 * These tests drive the structure editor dialog on the SQLite file and on a PostgreSQL server,
 * pressing its lists, edit boxes and buttons as an operator would. Each result is read back from
 * the database, the open print records and the attached rows. SetUp adds three records, opens the
 * records again and only then builds the editor over the data module and the prompter. The helpers
 * pick a table before a field and call the editor's show slots themselves, so its boxes follow
 * each pick at once. The cases cover what the editor lists and adding, refusing, dropping and
 * retyping fields. They also cover the question asked before values are cut, and closing with the
 * records open.
 */
#include "MaintenanceFixture.h"
#include "maintenance/StructureEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct StructureEditorTest : MaintenanceOnEngines {
    std::unique_ptr<StructureEditor> w;

    // The base SetUp can skip the test, when the server is missing, or stop it on a failed
    // assertion. In either case w stays null and no test body touches it.
    void SetUp() override
    {
        MaintenanceOnEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addRecords(3);
        // Opened again after the write, so the records the editor starts from hold the three new
        // rows.
        data.openPrintRecords(kBank, kBill);
        w = std::make_unique<StructureEditor>(data, prompter);
    }

    void selectTable(const QString &table)
    {
        // An exact, single match is required. The ASSERT leaves only this helper, so a failed pick
        // is reported, but the test body goes on.
        const auto found = w->tableList->findItems(table, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << table.toStdString();
        w->tableList->setCurrentItem(found[0]);
        // Setting the current item alone is not relied on: the slot is called so the field list is
        // filled before the next step.
        w->showChosenTable();
    }
    // The name as the database keeps it: the server folds the schema's
    // unquoted ID to id, and the editor lists it so.
    QString kept(const QString &field) const { return onServer() && field == "ID" ? QStringLiteral("id") : field; }
    void clickField(const QString &field)
    {
        const auto found = w->fieldList->findItems(kept(field), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        w->fieldList->setCurrentItem(found[0]);
        // This fills the name, length and type boxes from the field, as a click in the list would.
        w->showChosenField();
    }
    // choice is the type box index: 0 is 字符串, 1 is 数字 and 2 is 日期, while -1 leaves no type chosen.
    void type(const QString &name, const QString &length, int choice)
    {
        w->fieldNameEdit->setText(name);
        w->lengthEdit->setText(length);
        w->typeBox->setCurrentIndex(choice);
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < w->fieldList->count(); ++i)
            out << w->fieldList->item(i)->text();
        return out;
    }
    store::ColumnInfo column(const QString &table, const QString &name) const
    {
        for (const store::ColumnInfo &c : data.database.columns(table))
            if (c.name == name)
                return c;
        // A default ColumnInfo when the table has no such column, so a missing field fails the
        // comparison instead of crashing.
        return {};
    }
    QStringList indexes(const QString &table) const
    {
        QStringList out;
        // Each engine's own catalogue is read: the server's index definitions, or the SQL kept in
        // sqlite_master. The list is ordered by index name, so lists taken before and after a
        // change compare entry by entry.
        store::Database::Use st(data.database,
                                onServer() ? "select indexdef from pg_indexes where tablename = ? order by indexname"
                                           : "select sql from sqlite_master where type = 'index' and tbl_name = ? "
                                             "order by name");
        st->bindText(0, table.toUtf8());
        while (st->step())
            out << QString::fromUtf8(st->columnText(0));
        return out;
    }
};

TEST_P(StructureEditorTest, ListsTablesAndShowsTheKindOfAClickedField)
{
    EXPECT_EQ(w->windowTitle(), "数据库结构更改");
    // A new editor shows 0 as the field name, a length of 60 and the text type chosen.
    EXPECT_EQ(w->size(), QSize(536, 295));
    EXPECT_EQ(w->fieldNameEdit->text(), "0");
    EXPECT_EQ(w->lengthEdit->text(), "60");
    EXPECT_EQ(w->typeBox->currentText(), "字符串");
    // The program's tables in name order, the engine's own left out; the first one shown.
    EXPECT_EQ(w->tableList->count(), 6);
    // sqlite_sequence is the engine's own table and must not be offered for change.
    EXPECT_TRUE(w->tableList->findItems("sqlite_sequence", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(w->currentTable(), w->tableList->item(0)->text());
    EXPECT_EQ(listed(), data.database.columnNames(w->currentTable()));

    // Moved by the keyboard: the selected table is the one changed.
    w->tableList->setCurrentRow(1);
    EXPECT_EQ(w->currentTable(), w->tableList->item(1)->text());
    EXPECT_EQ(listed(), data.database.columnNames(w->currentTable()));
    w->fieldList->setCurrentRow(0);
    // Moving to a field by the keyboard fills the name box just as a click does.
    EXPECT_EQ(w->fieldNameEdit->text(), listed().value(0));

    // The column is added outside the editor. It must still be listed, and shown as 日期, once its
    // table is picked.
    data.database.execute("alter table 附表 add 到期 date");
    const struct {
        const char *table, *field, *choice, *length;
    } cases[] = {
        {"打印数据", "金额", "数字", "0"},     {"打印数据", "用途", "字符串", "100"},
        {"打印数据", "ID", "未知类型", "0"},   {"附表", "金额", "未知类型", "0"},
        {"附表", "课税数量", "数字", "0"},     {"附表", "到期", "日期", "0"},
        {"用户权限管理", "修改数据", "未知类型", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        selectTable(c.table);
        EXPECT_EQ(w->currentTable(), c.table);
        clickField(c.field);
        EXPECT_EQ(w->fieldNameEdit->text(), kept(c.field));
        EXPECT_EQ(w->lengthEdit->text(), c.length);
        // A kind the type box has no entry for leaves nothing selected, and the box shows 未知类型 as
        // its placeholder instead.
        const bool unknown = QString(c.choice) == "未知类型";
        EXPECT_EQ(w->typeBox->currentIndex() < 0, unknown);
        EXPECT_EQ(unknown ? w->typeBox->placeholderText() : w->typeBox->currentText(), c.choice);
    }
}

TEST_P(StructureEditorTest, AddsAFieldAndTheRecordsSeeIt)
{
    selectTable("打印数据");
    type("用途2", "40", 0);
    w->addButton->click();
    // Nothing at all is prompted on success, not even a confirmation.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(listed().contains("用途2"));
    EXPECT_EQ(column("打印数据", "用途2").kind, store::FieldKind::Text);
    EXPECT_EQ(column("打印数据", "用途2").size, 40);
    // The print records are opened again and see the new field, with their three rows. The
    // attached rows are open again too.
    ASSERT_TRUE(data.printRecords.isOpen());
    EXPECT_TRUE(data.printRecords.hasField("用途2"));
    EXPECT_EQ(data.printRecords.recordCount(), 3);
    EXPECT_TRUE(data.attachedRows.isOpen());

    // A length that would be refused for text is ignored for a date, and an empty one for a
    // number.
    type("到期日", "abc", 2); // a date needs no length
    w->addButton->click();
    EXPECT_EQ(column("打印数据", "到期日").kind, store::FieldKind::Date);
    type("数9", "", 1);
    w->addButton->click();
    EXPECT_EQ(column("打印数据", "数9").kind, store::FieldKind::Float);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(StructureEditorTest, RefusesAddsThatCannotBeMadeAndChangesNothing)
{
    selectTable("打印数据");
    // The column and table names are taken before the cases, so each refusal can be shown to have
    // changed neither.
    const QStringList before = data.database.columnNames("打印数据");
    const QStringList tables = data.database.tableNames();
    const struct {
        const char *name, *length;
        int choice;
        const char *shown;
    } cases[] = {
        {"用途", "10", 0, "要增加的字段已经存在！"},
        {"id", "10", 1, "要增加的字段已经存在！"},
        {"a b", "10", 0, "字段名称“a b”不能使用"},
        {"x'; drop table 打印数据;--", "10", 0, "字段名称“x'; drop table 打印数据;--”不能使用"},
        {"[x]", "10", 0, "字段名称“[x]”不能使用"},
        {"x\" number, \"y", "10", 0, "不能使用"},
        {"", "10", 0, "请输入字段名称！"},
        {"新列", "0", 0, "字数必须是1到4000之间的数字！"},
        {"新列", "10); drop table 附表; --", 0, "字数必须是1到4000之间的数字！"},
        {"新列", "10", -1, "增加字段出现错误！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        type(QString::fromUtf8(c.name), QString::fromUtf8(c.length), c.choice);
        w->addButton->click();
        // ASSERT stops the test at the first case that shows no message or more than one, since
        // the text is read next.
        ASSERT_EQ(prompter.texts("message").size(), 1);
        EXPECT_TRUE(prompter.texts("message")[0].startsWith(QString::fromUtf8(c.shown)) ||
                    prompter.texts("message")[0].contains(QString::fromUtf8(c.shown)))
            << prompter.texts("message")[0].toStdString();
        EXPECT_EQ(data.database.columnNames("打印数据"), before);
        EXPECT_EQ(data.database.tableNames(), tables);
        EXPECT_EQ(count(), 3);
    }
}

TEST_P(StructureEditorTest, DropsAFieldButNotOneTheProgramNeeds)
{
    selectTable("打印数据");
    clickField("用途");
    // A field the program does not need is dropped without a question.
    w->dropButton->click();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(listed().contains("用途"));
    EXPECT_FALSE(data.database.hasColumn("打印数据", "用途"));
    EXPECT_EQ(count(), 3);
    ASSERT_TRUE(data.printRecords.isOpen());
    EXPECT_FALSE(data.printRecords.hasField("用途"));

    const QStringList before = data.database.columnNames("打印数据");
    const struct {
        const char *name, *shown;
    } cases[] = {
        {"用途", "表“打印数据”中没有字段“用途”，不能删除！"},
        {"x'; drop table 打印数据;--", "表“打印数据”中没有字段“x'; drop table 打印数据;--”，不能删除！"},
        {"金额", "字段“金额”是本软件要用的字段，不能删除！"},
        {"打印序号", "字段“打印序号”是本软件要用的字段，不能删除！"},
        {"id", "字段“ID”是本软件要用的字段，不能删除！"},
    };
    for (const auto &c : cases) {
        prompter.shown.clear();
        w->fieldNameEdit->setText(QString::fromUtf8(c.name));
        w->dropButton->click();
        EXPECT_EQ(prompter.texts("message"), QStringList{QString::fromUtf8(c.shown).replace("“ID”", "“" + kept("ID") + "”")});
        EXPECT_EQ(data.database.columnNames("打印数据"), before);
    }

    // A drop the database refuses (a view uses the field; on SQLite an index
    // too, which the server drops with the field) is reported; the records
    // are open again all the same.
    const struct {
        const char *make, *remove;
        bool onServer;
    } refusals[] = {
        {"create view 票据号码表 as select 票据号码 from 打印数据", "drop view 票据号码表", true},
        {"create index 打印数据_票据号码 on 打印数据 (票据号码)", "drop index 打印数据_票据号码", false},
    };
    for (const auto &r : refusals) {
        // The server drops an index together with its column, so the index case would not be
        // refused there and is skipped.
        if (onServer() && !r.onServer)
            continue;
        SCOPED_TRACE(r.make);
        data.database.execute(r.make);
        prompter.shown.clear();
        clickField("票据号码");
        w->dropButton->click();
        // The database's refusal is reported as one error. The field stays, and the records and
        // attached rows are open again with their three rows.
        EXPECT_EQ(prompter.texts("error").size(), 1);
        EXPECT_TRUE(listed().contains("票据号码"));
        EXPECT_TRUE(data.database.hasColumn("打印数据", "票据号码"));
        EXPECT_TRUE(data.printRecords.isOpen());
        EXPECT_TRUE(data.attachedRows.isOpen());
        EXPECT_EQ(data.printRecords.recordCount(), 3);
        data.database.execute(r.remove);
    }
}

TEST_P(StructureEditorTest, ModifyMakesATextFieldKeepingRowsIndexesAndNumbers)
{
    selectTable("打印数据");
    data.database.execute("update 打印数据 set 数1 = 7.5", {});
    const QStringList indexesBefore = indexes("打印数据");
    // The program's three; the server's own two besides (the key, the hidden rowid).
    ASSERT_EQ(indexesBefore.size(), onServer() ? 5 : 3);
    // The last record deleted: its number must not be handed out again.
    const int lastId = data.database.scalar("select max(ID) from 打印数据").toInt();
    // For example, with IDs 1 to 3, ID 3 is deleted. A later insert must get 4 on SQLite and 5 on
    // the server, never 3 again.
    data.database.execute("delete from 打印数据 where ID = ?", {lastId});

    clickField("数1");
    EXPECT_EQ(w->typeBox->currentText(), "数字");
    w->lengthEdit->setText("20");
    // Only the length is changed, and the field becomes text: the value 7.5 is kept as the text
    // 7.5.
    w->changeButton->click();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(column("打印数据", "数1").kind, store::FieldKind::Text);
    EXPECT_EQ(column("打印数据", "数1").size, 20);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(data.database.scalar("select min(数1) from 打印数据").toString(), "7.5");
    EXPECT_EQ(indexes("打印数据"), indexesBefore);
    // The retyped field keeps its place: 数1 still stands right before 数2.
    EXPECT_EQ(data.database.columnNames("打印数据").indexOf("数1"),
              data.database.columnNames("打印数据").indexOf("数2") - 1);
    clickField("数1");
    EXPECT_EQ(w->typeBox->currentText(), "字符串");
    EXPECT_EQ(w->lengthEdit->text(), "20");
    ASSERT_TRUE(data.printRecords.isOpen());
    EXPECT_EQ(data.printRecords.fieldKind("数1"), store::FieldKind::Text);

    // The unique serial is still enforced, and numbering goes on past the deleted record.
    EXPECT_ANY_THROW(addRecords(1, 1));
    data.database.rollbackWrite();
    addRecords(1, 40);
    // The server's sequence counts the refused insert too: a gap, never a number again.
    EXPECT_EQ(data.database.scalar("select max(ID) from 打印数据").toInt(), lastId + (onServer() ? 2 : 1));

    // Each refusal leaves the fields as they were. The checks after the loop show that 数2 and 金额
    // are still numbers.
    const struct {
        const char *name, *length, *shown;
    } cases[] = {
        {"数2", "abc", "字数必须是1到4000之间的数字！"},
        {"数2", "5000", "字数必须是1到4000之间的数字！"},
        {"无此列", "10", "表“打印数据”中没有字段“无此列”，不能修改！"},
        {"金额", "10", "字段“金额”是本软件要用的字段，不能修改！"},
        {"ID", "10", "字段“ID”是本软件要用的字段，不能修改！"},
    };
    for (const auto &c : cases) {
        prompter.shown.clear();
        w->fieldNameEdit->setText(QString::fromUtf8(c.name));
        w->lengthEdit->setText(QString::fromUtf8(c.length));
        w->changeButton->click();
        EXPECT_EQ(prompter.texts("message"), QStringList{QString::fromUtf8(c.shown).replace("“ID”", "“" + kept("ID") + "”")});
    }
    EXPECT_EQ(column("打印数据", "数2").kind, store::FieldKind::Float);
    EXPECT_EQ(column("打印数据", "金额").kind, store::FieldKind::Float);
}

// 修改 to a text shorter than values stored: the operator is told how many
// rows would be cut and nothing changes unless they agree; agreed, both
// engines keep the same first characters of each value.
TEST_P(StructureEditorTest, ModifyToAShorterTextAsksBeforeCuttingValues)
{
    const QString eleven = QStringLiteral("一二三四五六七八九十甲");
    // Four rows are used: eleven characters, ten, a null, and a value with a quote. 数1 holds
    // 1234567.5 in the first row and 12.5 in the others.
    const QVariant values[] = {eleven, eleven.left(10), QVariant(), QStringLiteral("O'B")};
    data.database.execute("delete from 打印数据", {});
    for (int i = 0; i < 4; ++i)
        data.database.execute("insert into 打印数据 (打印序号, 用途, 数1, 银行名称, 票据名称) values (?, ?, ?, ?, ?)",
                              {QStringLiteral("20240501_000%1").arg(i + 1), values[i], i == 0 ? 1234567.5 : 12.5,
                               kBank, kBill});
    data.openPrintRecords(kBank, kBill);
    // The values are read in serial order, with a null written as <null>, so a cut null would show
    // as a change.
    auto valuesOf = [this](const QString &name) {
        QStringList out;
        store::Database::Use st(data.database,
                                QStringLiteral("select %1 from 打印数据 order by 打印序号").arg(name));
        while (st->step())
            out << (st->columnType(0) == store::ValueType::Null ? QStringLiteral("<null>")
                                                                : QString::fromUtf8(st->columnText(0)));
        return out;
    };
    const QStringList purposes = valuesOf("用途"), numbers = valuesOf("数1");
    selectTable("打印数据");

    const struct {
        const char *field, *length;
        int longer;
        QStringList agreed; // the field's values once the operator said 是
    } cases[] = {
        {"用途", "10", 1, {eleven.left(10), eleven.left(10), "<null>", "O'B"}},
        {"用途", "3", 2, {"一二三", "一二三", "<null>", "O'B"}},
        {"数1", "4", 1, {"1234", "12.5", "12.5", "12.5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.length);
        const store::ColumnInfo before = column("打印数据", c.field);
        const QString question = QStringLiteral("字段“%1”有%2条记录超过%3个字，修改后超出的部分将被截掉，继续吗?")
                                     .arg(QString::fromUtf8(c.field))
                                     .arg(c.longer)
                                     .arg(QString::fromUtf8(c.length));
        // 否: nothing changes.
        prompter.shown.clear();
        // The first loop answers no every time, so the second loop starts each case from values
        // never cut.
        prompter.answers = {false};
        clickField(c.field);
        w->lengthEdit->setText(c.length);
        w->changeButton->click();
        // The question is the only prompt. It counts the longer rows and names the field and the
        // new length.
        EXPECT_EQ(prompter.all(), QStringList{question});
        EXPECT_EQ(column("打印数据", c.field).kind, before.kind);
        EXPECT_EQ(column("打印数据", c.field).size, before.size);
        EXPECT_EQ(valuesOf(c.field), QString(c.field) == "用途" ? purposes : numbers);
        EXPECT_TRUE(data.printRecords.isOpen());
        EXPECT_EQ(data.printRecords.recordCount(), 4);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.length);
        // 是: the values are cut to the new length, the same on both engines.
        prompter.shown.clear();
        // The cases run in order, so 用途 is cut to 10 first and then to 3. The count of two rows at
        // 3 is taken from the values already cut.
        prompter.answers = {true};
        clickField(c.field);
        w->lengthEdit->setText(c.length);
        w->changeButton->click();
        EXPECT_EQ(prompter.texts("ask").size(), 1);
        // Any error is listed with all the prompts, so the cause of a failed cut is shown.
        EXPECT_EQ(prompter.texts("error"), QStringList()) << prompter.all().join('|').toStdString();
        EXPECT_EQ(column("打印数据", c.field).kind, store::FieldKind::Text);
        EXPECT_EQ(column("打印数据", c.field).size, QString(c.length).toInt());
        EXPECT_EQ(valuesOf(c.field), c.agreed);
        ASSERT_TRUE(data.printRecords.isOpen());
        EXPECT_EQ(data.printRecords.recordCount(), 4);
    }
    // Longer again: nothing to cut, nothing asked.
    prompter.shown.clear();
    clickField("用途");
    w->lengthEdit->setText("100");
    w->changeButton->click();
    // Making the field longer cuts nothing, so the change goes through without a question.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
    EXPECT_EQ(column("打印数据", "用途").size, 100);
}

TEST_P(StructureEditorTest, ReturnClosesWithTheRecordsOpen)
{
    // Both are closed before the return, to show that the return opens them again.
    data.printRecords.close();
    data.attachedRows.close();
    w->backButton->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(data.printRecords.isOpen());
    EXPECT_TRUE(data.attachedRows.isOpen());
    EXPECT_EQ(data.printRecords.recordCount(), 3);
}

// Every test above is instantiated once for each engine, and the engine is named in the test name.
ZP_STORE_ENGINES(StructureEditorTest);

} // namespace
