/*
 * Supplies two fixed-size dialogs over a dictionary dataset and the free functions that open them.
 * buildDictionaryWindow lays out a caption, a DatasetGrid and four push buttons, and wires add,
 * delete and save to dataset operations through DatasetNavigator::run. The caller then wires "返回"
 * to its own result. ValueChooser reports its answer through outcome() and leaves any chosen text
 * in data.chooserFieldOrChoice. chooseDictionaryValue reads that text back after the dialog
 * closes. Each dataset must be opened before its dialog is built: chooseDictionaryValue calls
 * openValueChooser first, and editCurrencyDictionary reopens the dictionary on the 币种 rows.
 */
#include "views/DictionaryDialogs.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

using store::Dataset;

namespace {

// The layout both dictionary windows share: the caption "字典列表", the grid,
// and the four buttons below it.
DatasetGrid *buildDictionaryWindow(QDialog &dialog, Dataset &ds, Prompter &prompter, int valueWidth)
{
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("字典列表"), &dialog);
    label->setObjectName(QStringLiteral("listCaption"));
    layout->addWidget(label);
    auto *grid = new DatasetGrid(&dialog);
    grid->setObjectName(QStringLiteral("valueGrid"));
    grid->setDataset(ds, prompter);
    grid->verticalHeader()->setVisible(true);
    // fieldIndex gives a negative number when the dataset lacks the field, and that column then
    // keeps the grid's default width.
    const int nameColumn = ds.fieldIndex(QStringLiteral("字段名称"));
    const int valueColumn = ds.fieldIndex(QStringLiteral("字典内容"));
    if (nameColumn >= 0)
        grid->setColumnWidth(nameColumn, 80);
    if (valueColumn >= 0)
        grid->setColumnWidth(valueColumn, valueWidth);
    layout->addWidget(grid);

    auto *buttons = new QHBoxLayout;
    struct Button {
        const char *name;
        const char *caption;
    };
    const Button dictionaryButtons[] = {
        {"addButton", "添加"}, {"deleteButton", "删除"}, {"saveButton", "保存"}, {"backButton", "返回"}};
    for (const Button &entry : dictionaryButtons) {
        auto *b = new QPushButton(QString::fromUtf8(entry.caption), &dialog);
        b->setObjectName(QString::fromLatin1(entry.name));
        // With auto-default off, none of these buttons becomes the dialog's default, so Return
        // pressed in the grid does not click add, delete, save or back.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    Prompter *p = &prompter;
    Dataset *set = &ds;
    // Finds the buttons just created by their object names, which is also how each dialog's
    // constructor reaches "backButton".
    auto button = [&dialog](const char *name) { return dialog.findChild<QPushButton *>(QString::fromLatin1(name)); };
    QObject::connect(button("addButton"), &QPushButton::clicked, &dialog, [p, set] {
        DatasetNavigator::run(*p, [set] { set->insert(); });
    });
    // Deleting a value asks nothing: it is gone at once.
    QObject::connect(button("deleteButton"), &QPushButton::clicked, &dialog, [p, set] {
        DatasetNavigator::run(*p, [set] {
            // Removes only when there is a row to remove or an unposted insert. The second case
            // lets a freshly added row be dropped even when the dataset held no rows before the
            // insert.
            if (!set->isEmpty() || set->state() == Dataset::State::Insert)
                set->remove();
        });
    });
    QObject::connect(button("saveButton"), &QPushButton::clicked, &dialog, [p, set] {
        DatasetNavigator::run(*p, [set] { set->post(); });
    });
    return grid;
}

} // namespace

ValueChooser::ValueChooser(OfficeData &data, Prompter &prompter, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter)
{
    setObjectName(QStringLiteral("ValueChooser"));
    setWindowTitle(QStringLiteral("选择内容"));
    // The value column is 120 wide here against 200 in the editor, matching each dialog's fixed
    // width.
    grid_ = buildDictionaryWindow(*this, data.valueChoices, prompter, 120);
    setFixedSize(403, 245);
    connect(grid_, &QAbstractItemView::doubleClicked, this,
            guarded(prompter_, [this](const QModelIndex &index) { choose(index.row()); }));
    // "返回" empties the shared answer text and records Cleared before accepting, so the caller
    // clears the item rather than keeping it.
    connect(findChild<QPushButton *>(QStringLiteral("backButton")), &QPushButton::clicked, this, [this] {
        data_.chooserFieldOrChoice.clear();
        outcome_ = Outcome::Cleared;
        accept();
    });
}

void ValueChooser::choose(int row)
{
    Dataset &ds = data_.valueChoices;
    // The move is 1-based while currentIndex is 0-based. A double-click on row 2 calls moveTo(3)
    // and counts as a success only if currentIndex is then 2 and the dataset is in Browse. If the
    // operation fails, moved stays false because it was reset at the lambda's start. The dialog
    // then stays open and no value is taken. The same happens when the move leaves the dataset
    // elsewhere or still editing.
    bool moved = true;
    DatasetNavigator::run(prompter_, [&] {
        moved = false;
        ds.moveTo(row + 1);
        moved = ds.currentIndex() == row && ds.state() == Dataset::State::Browse;
    });
    if (!moved)
        return;
    data_.chooserFieldOrChoice = ds.text(QStringLiteral("字典内容"));
    outcome_ = Outcome::Chosen;
    accept();
}

DictionaryEditor::DictionaryEditor(OfficeData &data, Prompter &prompter, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictionaryEditor"));
    setWindowTitle(QStringLiteral("字典管理"));
    grid_ = buildDictionaryWindow(*this, data.dictionary, prompter, 200);
    setFixedSize(428, 229);
    connect(findChild<QPushButton *>(QStringLiteral("backButton")), &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<QString> chooseDictionaryValue(OfficeData &data, Prompter &prompter, const QString &itemName,
                                             QWidget *parent)
{
    // A failure to open the choices is reported and answered with nothing; the dialog is never
    // shown.
    try {
        data.openValueChooser(itemName);
    } catch (const CommandError &e) {
        prompter.error(e.text());
        return std::nullopt;
    }
    ValueChooser dialog(data, prompter, parent);
    prompter.exec(dialog);
    // The answer is what the chooser did, so a value spelt like the item's own
    // name is taken as well.
    switch (dialog.outcome()) {
    case ValueChooser::Outcome::Chosen:
        return data.chooserFieldOrChoice;
    case ValueChooser::Outcome::Cleared:
        return QString();
    // Closed is the outcome's starting value, so closing the window by its frame falls through to
    // the empty optional.
    case ValueChooser::Outcome::Closed:
        break;
    }
    return std::nullopt;
}

void editCurrencyDictionary(OfficeData &data, Prompter &prompter, QWidget *parent)
{
    try {
        // Closed first so the new command text and its parameter take effect on open. The "?" is
        // bound to 币种, so only currency rows are shown.
        data.dictionary.close();
        data.dictionary.setCommandLines({QStringLiteral("Select * from 字典"),
                                   QStringLiteral("where 字段名称 = ?")},
                                  {QStringLiteral("币种")});
        data.dictionary.open();
    } catch (const CommandError &e) {
        prompter.error(e.text());
        return;
    }
    DictionaryEditor dialog(data, prompter, parent);
    prompter.exec(dialog);
}

QStringList currencySymbols(OfficeData &data)
{
    return data.dictionaryValues(QStringLiteral("币种"));
}

} // namespace views
