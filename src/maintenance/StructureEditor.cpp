/*
 * A fixed-size dialog that lists the database's tables and the chosen table's columns. It adds a
 * column, drops one or changes one to text, using statements and checks from the structure rules.
 * Each change closes the print records, the attached rows and the structure table, runs the
 * change, then lists the columns again and reopens the records, so that they read the new layout.
 * The back button also reopens the records before it accepts. table_ holds the chosen table and
 * fields_ its columns in list order. Every edit works from the name in the name box, matched
 * against fields_.
 */
#include "maintenance/StructureEditor.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "maintenance/StructureRules.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace {

// The widget is owned by its parent and deleted with the dialog. The object name lets it be found
// by name.
template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The label is owned by the dialog and kept nowhere else.
void label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
}

} // namespace

StructureEditor::StructureEditor(OfficeData &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("StructureEditor"));
    setWindowTitle(QStringLiteral("数据库结构更改"));
    setFixedSize(536, 295);

    label(this, QStringLiteral("所有表文件"), 8, 8);
    tableList = placed<QListWidget>(this, "tableList", 8, 28, 160, 258);
    label(this, QStringLiteral("所有字段列表"), 176, 8);
    fieldList = placed<QListWidget>(this, "fieldList", 176, 28, 180, 258);

    label(this, QStringLiteral("名称"), 368, 30);
    fieldNameEdit = placed<QLineEdit>(this, "fieldNameEdit", 404, 26, 124, 22);
    fieldNameEdit->setText(QStringLiteral("0"));
    label(this, QStringLiteral("字数"), 368, 62);
    lengthEdit = placed<QLineEdit>(this, "lengthEdit", 404, 58, 124, 22);
    lengthEdit->setText(QStringLiteral("60"));
    label(this, QStringLiteral("类型"), 368, 94);
    typeBox = placed<QComboBox>(this, "typeBox", 404, 90, 124, 22);
    typeBox->addItems(maintenance::typeChoices());
    typeBox->setPlaceholderText(maintenance::unknownTypeText());

    addButton = placed<QPushButton>(this, "addButton", 368, 140, 75, 25);
    addButton->setText(QStringLiteral("增加"));
    dropButton = placed<QPushButton>(this, "dropButton", 453, 140, 75, 25);
    dropButton->setText(QStringLiteral("删除"));
    changeButton = placed<QPushButton>(this, "changeButton", 368, 180, 75, 25);
    changeButton->setText(QStringLiteral("修改"));
    backButton = placed<QPushButton>(this, "backButton", 453, 180, 75, 25);
    backButton->setText(QStringLiteral("返回"));

    // The arrow keys move the selection too: the table changed is always the
    // one shown selected.
    connect(tableList, &QListWidget::currentRowChanged, this, guarded(prompter_, [this] { showChosenTable(); }));
    connect(fieldList, &QListWidget::currentRowChanged, this, guarded(prompter_, [this] { showChosenField(); }));
    connect(addButton, &QPushButton::clicked, this, guarded(prompter_, [this] { addField(); }));
    connect(dropButton, &QPushButton::clicked, this, guarded(prompter_, [this] { dropField(); }));
    connect(changeButton, &QPushButton::clicked, this, guarded(prompter_, [this] { changeToTextField(); }));
    connect(backButton, &QPushButton::clicked, this, guarded(prompter_, [this] { finish(); }));

    // Tables are listed after the signals are connected, so choosing the first row reaches the
    // connected handlers.
    listTables();
}

void StructureEditor::listTables()
{
    tableList->clear();
    try {
        // On an error the list stays empty, and no table is chosen.
        tableList->addItems(data_.database.tableNames());
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
        return;
    }
    if (tableList->count() > 0) {
        tableList->setCurrentRow(0);
        // The direct call lists the columns even when no row-change signal comes.
        showChosenTable();
    }
}

void StructureEditor::showChosenTable()
{
    // With no current item, table_ and the listed fields stay as they were.
    if (!tableList->currentItem())
        return;
    table_ = tableList->currentItem()->text();
    listFields();
}

void StructureEditor::listFields()
{
    data_.structureTable.close();
    fieldList->clear();
    try {
        fields_ = data_.database.columns(table_);
    } catch (const store::DatabaseError &e) {
        // fields_ is cleared on failure, so it never holds columns of another table under this
        // table's name.
        fields_.clear();
        prompter_.error(e.text());
    }
    for (const store::ColumnInfo &c : fields_)
        fieldList->addItem(c.name);
}

void StructureEditor::showChosenField()
{
    const int row = fieldList->currentRow();
    // The row is -1 while the list is being cleared or refilled.
    if (row < 0 || row >= int(fields_.size()))
        return;
    const store::ColumnInfo &c = fields_[row];
    // indexOf gives -1 when the column's kind has no listed choice; the box then shows the
    // unknown-type placeholder.
    const int choice = maintenance::typeChoices().indexOf(maintenance::typeChoiceFor(c.kind));
    typeBox->setCurrentIndex(choice);
    fieldNameEdit->setText(c.name);
    // The length is shown only for text columns. Every other kind shows 0.
    lengthEdit->setText(QString::number(c.kind == store::FieldKind::Text ? c.size : 0));
}

// The match ignores case, as SQLite does for column names. The pointer is into fields_ and is
// valid only until listFields replaces it, so callers take the name before they list again.
const store::ColumnInfo *StructureEditor::listedField(const QString &name) const
{
    for (const store::ColumnInfo &c : fields_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const store::ColumnInfo *StructureEditor::changeableField(const QString &action)
{
    const QString name = fieldNameEdit->text();
    const store::ColumnInfo *c = listedField(name);
    if (!c) {
        prompter_.message(QStringLiteral("表“%1”中没有字段“%2”，不能%3！").arg(table_, name, action));
        return nullptr;
    }
    // Auto-number columns and the columns the program itself uses cannot be dropped or changed.
    if (c->kind == store::FieldKind::AutoNumber || maintenance::isProgramColumn(table_, c->name)) {
        prompter_.message(QStringLiteral("字段“%1”是本软件要用的字段，不能%2！").arg(c->name, action));
        return nullptr;
    }
    return c;
}

void StructureEditor::closeRecords()
{
    data_.attachedRows.close();
    data_.printRecords.close();
    data_.structureTable.close();
}

void StructureEditor::openRecords()
{
    store::Dataset &records = data_.printRecords;
    // A dataset with no command text was never opened. When both datasets are open, there is
    // nothing to do.
    if (records.commandText().isEmpty() || (records.isOpen() && data_.attachedRows.isOpen()))
        return;
    closeRecords();
    // The first record's bill is filled once its attached rows are open.
    auto scrolled = std::exchange(records.events.afterScroll, {});
    try {
        records.open();
        data_.attachedRows.open();
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    records.events.afterScroll = std::move(scrolled);
    if (records.isOpen() && !records.isEmpty() && records.events.afterScroll)
        records.events.afterScroll(records);
    // The main window, when it listens, gets the field names the records now have.
    if (records.isOpen() && data_.mainWindow.printFieldsChanged)
        data_.mainWindow.printFieldsChanged(records.fieldNames());
}

void StructureEditor::addField()
{
    // When no table is chosen, nothing is added.
    if (table_.isEmpty())
        return;
    const QString name = fieldNameEdit->text();
    if (listedField(name)) {
        prompter_.message(QStringLiteral("要增加的字段已经存在！"));
        return;
    }
    if (QString refused = maintenance::checkFieldName(name); !refused.isEmpty()) {
        prompter_.message(refused);
        return;
    }
    const int type = typeBox->currentIndex();
    const std::optional<int> length = maintenance::fieldLength(lengthEdit->text());
    // The first type choice needs a valid length. For the other choices, a missing length becomes
    // 0.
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
        data_.database.execute(*statement);
    } catch (const store::DatabaseError &e) {
        // Even after a failure, the columns are listed again and the records reopened, so both
        // show the table as it now stands.
        prompter_.message(QStringLiteral("增加字段出现错误！\n") + e.text());
    }
    listFields();
    openRecords();
}

void StructureEditor::dropField()
{
    const store::ColumnInfo *c = changeableField(QStringLiteral("删除"));
    if (!c)
        return;
    const QString statement = maintenance::dropFieldStatement(table_, c->name);
    closeRecords();
    try {
        data_.database.execute(statement);
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    listFields();
    openRecords();
}

void StructureEditor::changeToTextField()
{
    const store::ColumnInfo *c = changeableField(QStringLiteral("修改"));
    if (!c)
        return;
    const std::optional<int> length = maintenance::fieldLength(lengthEdit->text());
    if (!length) {
        prompter_.message(maintenance::fieldLengthError());
        return;
    }
    const QString column = c->name;
    // Values longer than the new length would be cut (the server's cast
    // does so without a word): the operator decides. Without their yes the
    // change refuses any longer value, also one another desk writes meanwhile.
    const int longer =
        data_.database.scalar(maintenance::longerValuesStatement(table_, column), {*length}).toInt();
    auto longerTexts = store::LongerTexts::Refuse;
    if (longer > 0) {
        // If the operator says no, nothing has been closed or changed yet.
        if (!prompter_.ask(maintenance::cutValuesQuestion(column, longer, *length)))
            return;
        longerTexts = store::LongerTexts::Cut;
    }
    // The table is rebuilt with the new type: rows read before may have
    // other keys afterwards, so the records are read again.
    closeRecords();
    try {
        // Refuse or Cut decides what happens to longer values during the rebuild.
        data_.database.changeColumnType(table_, column, maintenance::textFieldType(*length), longerTexts);
    } catch (const store::DatabaseError &e) {
        prompter_.error(e.text());
    }
    listFields();
    openRecords();
}

void StructureEditor::finish()
{
    // Closes the structure table and reopens the records before the dialog is accepted.
    data_.structureTable.close();
    openRecords();
    accept();
}
