/*
 * A fixed-layout dialog that lists the database's tables and the current table's columns, and adds
 * a column, drops one, or retypes one to varchar. Choosing a table sets table_ and reloads
 * fields_, and every name check looks the typed name up in fields_. Each change closes the
 * attached rows, the print records and CreateTable, runs through ADOConnection1, relists the
 * fields and reopens the records. Every handler is connected through guarded(prompter_, ...).
 */
#include "maintenance/Tchangefield.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "maintenance/StructureRules.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace {

// The widget is created with the dialog as parent, so Qt deletes it with the dialog.
template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

void label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
}

} // namespace

Tchangefield::Tchangefield(TDataModule1 &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("changefield"));
    setWindowTitle(QStringLiteral("数据库结构更改"));
    setFixedSize(536, 295);

    label(this, QStringLiteral("所有表文件"), 8, 8);
    ListBox1 = placed<QListWidget>(this, "ListBox1", 8, 28, 160, 258);
    label(this, QStringLiteral("所有字段列表"), 176, 8);
    ListBox2 = placed<QListWidget>(this, "ListBox2", 176, 28, 180, 258);

    label(this, QStringLiteral("名称"), 368, 30);
    Edit1 = placed<QLineEdit>(this, "Edit1", 404, 26, 124, 22);
    Edit1->setText(QStringLiteral("0"));
    label(this, QStringLiteral("字数"), 368, 62);
    Edit2 = placed<QLineEdit>(this, "Edit2", 404, 58, 124, 22);
    // The default length offered for a new text field is 60.
    Edit2->setText(QStringLiteral("60"));
    label(this, QStringLiteral("类型"), 368, 94);
    ComboBox1 = placed<QComboBox>(this, "ComboBox1", 404, 90, 124, 22);
    ComboBox1->addItems(maintenance::typeChoices());
    // The placeholder shows when the current index is -1, which ListBox2Click sets for a column of
    // a kind with no choice.
    ComboBox1->setPlaceholderText(maintenance::unknownTypeText());

    Button1 = placed<QPushButton>(this, "Button1", 368, 140, 75, 25);
    Button1->setText(QStringLiteral("增加"));
    Button2 = placed<QPushButton>(this, "Button2", 453, 140, 75, 25);
    Button2->setText(QStringLiteral("删除"));
    Button3 = placed<QPushButton>(this, "Button3", 368, 180, 75, 25);
    Button3->setText(QStringLiteral("修改"));
    Button4 = placed<QPushButton>(this, "Button4", 453, 180, 75, 25);
    Button4->setText(QStringLiteral("返回"));

    // The arrow keys move the selection too: the table changed is always the
    // one shown selected.
    connect(ListBox1, &QListWidget::currentRowChanged, this, guarded(prompter_, [this] { ListBox1Click(); }));
    connect(ListBox2, &QListWidget::currentRowChanged, this, guarded(prompter_, [this] { ListBox2Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded(prompter_, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded(prompter_, [this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded(prompter_, [this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded(prompter_, [this] { Button4Click(); }));

    // Called here so both lists are filled before the dialog is shown.
    FormActivate();
}

void Tchangefield::FormActivate()
{
    ListBox1->clear();
    try {
        ListBox1->addItems(data_.ADOConnection1.tableNames());
    } catch (const store::DatabaseError &e) {
        // The table list stays empty and table_ stays empty, so Button1Click does nothing.
        prompter_.error(e.text());
        return;
    }
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        ListBox1Click();
    }
}

void Tchangefield::ListBox1Click()
{
    // clear() emits currentRowChanged with no current item, which ends here.
    if (!ListBox1->currentItem())
        return;
    table_ = ListBox1->currentItem()->text();
    SetFieldList();
}

void Tchangefield::SetFieldList()
{
    data_.CreateTable.close();
    ListBox2->clear();
    try {
        fields_ = data_.ADOConnection1.columns(table_);
    } catch (const store::DatabaseError &e) {
        // Emptied on failure so no field of the previous table can still be found and changed.
        fields_.clear();
        prompter_.error(e.text());
    }
    for (const store::ColumnInfo &c : fields_)
        ListBox2->addItem(c.name);
}

void Tchangefield::ListBox2Click()
{
    // Rows line up with fields_ because ListBox2 is filled in fields_ order.
    const int row = ListBox2->currentRow();
    if (row < 0 || row >= int(fields_.size()))
        return;
    const store::ColumnInfo &c = fields_[row];
    const int choice = maintenance::typeChoices().indexOf(maintenance::typeChoiceFor(c.kind));
    ComboBox1->setCurrentIndex(choice);
    Edit1->setText(c.name);
    // A non-text column shows 0. fieldLength refuses 0, so retyping such a column needs a length
    // typed first.
    Edit2->setText(QString::number(c.kind == store::FieldKind::Text ? c.size : 0));
}

const store::ColumnInfo *Tchangefield::listedField(const QString &name) const
{
    for (const store::ColumnInfo &c : fields_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const store::ColumnInfo *Tchangefield::changeableField(const QString &action)
{
    // The name is taken from Edit1 as typed, not from the list selection.
    const QString name = Edit1->text();
    const store::ColumnInfo *c = listedField(name);
    if (!c) {
        prompter_.message(QStringLiteral("表“%1”中没有字段“%2”，不能%3！").arg(table_, name, action));
        return nullptr;
    }
    // Auto-number columns and the columns isProgramColumn lists are never dropped or retyped here.
    if (c->kind == store::FieldKind::AutoNumber || maintenance::isProgramColumn(table_, c->name)) {
        prompter_.message(QStringLiteral("字段“%1”是本软件要用的字段，不能%2！").arg(c->name, action));
        return nullptr;
    }
    return c;
}

void Tchangefield::closeRecords()
{
    data_.fubiaodata.close();
    data_.ZpDataSet.close();
    data_.CreateTable.close();
}

void Tchangefield::openRecords()
{
    store::Dataset &records = data_.ZpDataSet;
    // Nothing is done when the print records have no command, or when they and the attached rows
    // are both already open.
    if (records.commandText().isEmpty() || (records.isOpen() && data_.fubiaodata.isOpen()))
        return;
    closeRecords();
    // The first record's bill is filled once its attached rows are open.
    auto scrolled = std::exchange(records.events.afterScroll, {});
    try {
        records.open();
        data_.fubiaodata.open();
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    records.events.afterScroll = std::move(scrolled);
    if (records.isOpen() && !records.isEmpty() && records.events.afterScroll)
        records.events.afterScroll(records);
    // Tells the main window the print records' field names, which may have just gained or lost a
    // column.
    if (records.isOpen() && data_.mainWindow.printFieldsChanged)
        data_.mainWindow.printFieldsChanged(records.fieldNames());
}

void Tchangefield::Button1Click()
{
    if (table_.isEmpty())
        return;
    const QString name = Edit1->text();
    // Letter case is ignored, so "Abc" counts as existing when "ABC" is listed.
    if (listedField(name)) {
        prompter_.message(QStringLiteral("要增加的字段已经存在！"));
        return;
    }
    if (QString refused = maintenance::checkFieldName(name); !refused.isEmpty()) {
        prompter_.message(refused);
        return;
    }
    const int type = ComboBox1->currentIndex();
    const std::optional<int> length = maintenance::fieldLength(Edit2->text());
    // A length is required only for a text field. For number or date a bad length is ignored, and
    // 0 is passed.
    if (type == 0 && !length) {
        prompter_.message(maintenance::fieldLengthError());
        return;
    }
    const auto statement = maintenance::addFieldStatement(table_, name, type, length.value_or(0));
    if (!statement) {
        prompter_.message(QStringLiteral("增加字段出现错误！"));
        return;
    }
    closeRecords();
    try {
        data_.ADOConnection1.execute(*statement);
    } catch (const store::DatabaseError &e) {
        // Even after an error the fields are relisted and the records reopened, so both show the
        // table as it really is.
        prompter_.message(QStringLiteral("增加字段出现错误！\n") + e.text());
    }
    SetFieldList();
    openRecords();
}

void Tchangefield::Button2Click()
{
    const store::ColumnInfo *c = changeableField(QStringLiteral("删除"));
    if (!c)
        return;
    // c->name is used, with the listed letter case, rather than the typed text.
    const QString statement = maintenance::dropFieldStatement(table_, c->name);
    closeRecords();
    try {
        data_.ADOConnection1.execute(statement);
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    SetFieldList();
    openRecords();
}

void Tchangefield::Button3Click()
{
    const store::ColumnInfo *c = changeableField(QStringLiteral("修改"));
    if (!c)
        return;
    const std::optional<int> length = maintenance::fieldLength(Edit2->text());
    if (!length) {
        prompter_.message(maintenance::fieldLengthError());
        return;
    }
    // Copied because c points into fields_, which SetFieldList replaces.
    const QString column = c->name;
    // The table is rebuilt with the new type: rows read before may have
    // other keys afterwards, so the records are read again.
    closeRecords();
    try {
        data_.ADOConnection1.changeColumnType(table_, column, maintenance::textFieldType(*length));
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    SetFieldList();
    openRecords();
}

void Tchangefield::Button4Click()
{
    // accept() comes last, after the records are reopened.
    data_.CreateTable.close();
    openRecords();
    accept();
}
