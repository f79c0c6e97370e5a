#include "app/AccountCommands.h"

#include "common/RunCommand.h"
#include "app/MainWindow.h"
#include "common/Prompter.h"
#include "editor/BillCanvas.h"
#include "editor/PrintItemsDialog.h"
#include "filling/AccountEditors.h"
#include "filling/BillBinding.h"
#include "filling/EntryDialogs.h"
#include "filling/GridColumns.h"
#include "filling/PickButtons.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DictionaryDialogs.h"
#include "store/OfficeData.h"
#include "views/PickListItemsDialog.h"
#include "templates/Catalogue.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

void onMenu(MainWindow &w, Prompter &prompter, const QString &caption, const std::function<void()> &handler)
{
    QAction *action = w.command(caption);
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, &w, guarded(prompter, handler));
}

// A double-click on the currency box opens the dictionary editor.
class CurrencyDoubleClick : public QObject {
public:
    CurrencyDoubleClick(MainWindow &w, Prompter &p) : QObject(w.currencyBox), w_(w), p_(p)
    {
        w.currencyBox->installEventFilter(this);
        if (QLineEdit *edit = w.currencyBox->lineEdit())
            edit->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        OfficeData &data = w_.officeData();
        runCommand(p_, [&] { views::editCurrencyDictionary(data, p_, &w_); });
        runCommand(p_, [&] {
            // The shown sign deleted: the bill takes the one the box shows now.
            if (refillCurrencies(*w_.currencyBox, views::currencySymbols(data)))
                w_.binding().currencyChanged();
        });
        return true;
    }

private:
    MainWindow &w_;
    Prompter &p_;
};

// The field names of an account table, read through the scratch dataset;
// nothing when the table cannot be read (the error has been shown).
std::optional<QStringList> accountFields(OfficeData &data, Prompter &p, const QString &table)
{
    QStringList names;
    if (!runCommand(p, [&] {
            data.scratch.close();
            data.scratch.setCommandText(QStringLiteral("select * from ") + table);
            data.scratch.open();
            names = data.scratch.fieldNames();
            data.scratch.close();
        }))
        return std::nullopt;
    return names;
}

// The bill type selected in the tree, as bank and bill; empty for a bank node.
std::optional<std::pair<QString, QString>> selectedBillType(const MainWindow &w)
{
    const QTreeWidgetItem *node = w.templateTree->currentItem();
    if (!node || !node->parent())
        return std::nullopt;
    return std::pair{node->parent()->text(0), node->text(0)};
}

// "增减收款人打印内容": the template file is written whatever the dialog did,
// and the template is loaded again from its files with the item names shown.
void editPayeeItems(MainWindow &w, Prompter &p)
{
    if (w.currentDatPath().isEmpty())
        return;
    const auto fields = accountFields(w.officeData(), p, QStringLiteral("收款人帐户信息"));
    if (!fields)
        return;
    PrintItemsDialog dialog(PrintItemsDialog::Side::Payee, w.record(), *fields, p, &w);
    p.exec(dialog);
    if (auto error = saveTemplateRecord(w.currentDatPath(), w.record())) {
        p.message(*error);
        return;
    }
    // The reload reads the node the tree has selected: only the loaded one will do.
    const auto selected = selectedBillType(w);
    if (selected
        && catalogue::templatePath(w.appDir(), selected->first, selected->second, QStringLiteral(".dat"))
            == w.currentDatPath())
        w.reloadTemplate();
    else
        w.rebuildCanvas();
    w.canvas().showItemNames();
}

// "增减汇款人打印内容": the canvas follows; the file waits for the next save.
void editRemitterItems(MainWindow &w, Prompter &p)
{
    if (w.currentDatPath().isEmpty())
        return;
    OfficeData &data = w.officeData();
    if (!data.remitterAccounts.isOpen() && !runCommand(p, [&] { data.openRemitterAccounts(); }))
        return;
    PrintItemsDialog dialog(PrintItemsDialog::Side::Remitter, w.record(), data.remitterAccounts.fieldNames(), p, &w);
    p.exec(dialog);
    w.rebuildCanvas();
    w.canvas().showItemNames();
}

// The entry dialog of the print records (1) or the attached rows (2).
void openEntryDialog(MainWindow &w, Prompter &p, int kind)
{
    EntryDialog dialog(kind, w.officeData(), p, w.appDir(), &w);
    p.exec(dialog);
}

// The record grid's layout file of the loaded template: the grid shows its
// records whichever node the tree highlights.
QString loadedRecordLayoutFile(const MainWindow &w)
{
    QString file = w.currentDatPath();
    if (file.isEmpty())
        return {};
    file.chop(QStringLiteral(".dat").size());
    return file + QStringLiteral(".dbg");
}

// "保存列表格式".
void saveRecordLayout(MainWindow &w, Prompter &p)
{
    const QString file = loadedRecordLayoutFile(w);
    if (file.isEmpty())
        return;
    if (!GridColumns::of(*w.recordGrid).saveFile(file))
        p.message(QStringLiteral("无法写入文件 %1").arg(file));
}

// The initial list of the record grid: the template's payee items, then its
// remitter items, each name once.
gridlayout::Layout initialRecordColumns(const TemplateRecord &record)
{
    gridlayout::Layout layout;
    QStringList names;
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
        for (int k = 1; k <= qMin(record.count(g), TemplateRecord::ItemCapacity); ++k) {
            const QString name = record.name(g, k);
            if (!names.contains(name)) {
                names << name;
                layout << gridlayout::Column{name, std::nullopt, std::nullopt, true};
            }
        }
    return layout;
}

// "初始列表": the initial list, not saved until "保存列表格式".
void initialRecordLayout(MainWindow &w)
{
    const QString file = loadedRecordLayoutFile(w);
    if (file.isEmpty())
        return;
    QFile::remove(file);
    GridColumns::of(*w.recordGrid).setLayout(initialRecordColumns(w.record()));
}

} // namespace

// refillCurrencies: the currency box lists the 币种 values of the
// dictionary, in table order; its text stays as it was while the dictionary
// still has it. True when the box shows another text now.
bool refillCurrencies(QComboBox &box, const QStringList &values)
{
    // A dictionary without currencies leaves the box as it is rather than empty.
    if (values.isEmpty())
        return false;
    const QString current = box.currentText();
    box.clear();
    box.addItems(values);
    const int at = values.indexOf(current);
    if (at >= 0)
        box.setCurrentIndex(at);
    else if (box.isEditable())
        box.setEditText(current);
    return box.currentText() != current;
}

void applyTemplateLayouts(MainWindow &w, const QString &bank, const QString &bill)
{
    const QString records = catalogue::templatePath(w.appDir(), bank, bill, QStringLiteral(".dbg"));
    GridColumns &recordColumns = GridColumns::of(*w.recordGrid);
    // A template without a layout of its own (no file, or one without columns)
    // starts with the initial list, not with every field of the table in its
    // order (some forty columns, the payee far to the right).
    recordColumns.clear();
    if (!recordColumns.loadFile(records, nullptr))
        gridlayout::save(records, {}); // an unreadable file: replaced, read as no layout
    if (!recordColumns.hasLayout())
        recordColumns.setLayout(initialRecordColumns(w.record()));
    GridColumns &attachedColumns = GridColumns::of(*w.attachedRowGrid);
    if (!attachedColumns.loadFile(catalogue::templatePath(w.appDir(), bank, bill, QStringLiteral(".fb1")), nullptr))
        attachedColumns.clear();
}

void connectAccountCommands(MainWindow &w, Prompter &prompter)
{
    OfficeData &data = w.officeData();
    new PickButtons(w.canvas(), w.binding(), data, w.record(), prompter, w.appDir(), &w);
    new CurrencyDoubleClick(w, prompter);
    onMenu(w, prompter, QStringLiteral("定义打印需单独选择内容的项目"), [&w, &prompter, &data] {
        views::PickListItemsDialog dialog(data, prompter, w.appDir(), &w);
        prompter.exec(dialog);
    });
    onMenu(w, prompter, QStringLiteral("增减收款人打印内容"), [&w, &prompter] { editPayeeItems(w, prompter); });
    onMenu(w, prompter, QStringLiteral("收款人帐号资料"),
        [&w, &prompter, &data] { accounts::editPayees(data, prompter, w.appDir(), &w); });
    onMenu(w, prompter, QStringLiteral("汇款人帐号资料"),
        [&w, &prompter, &data] { accounts::editRemitters(data, prompter, w.appDir(), &w); });

    // A double-click in a grid of the data page opens its entry dialog.
    for (views::DatasetGrid *grid : {w.recordGrid, w.attachedRowGrid}) {
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::SelectedClicked);
        const int kind = grid == w.recordGrid ? 1 : 2;
        QObject::connect(grid, &QAbstractItemView::doubleClicked, &w,
                         guarded(prompter, [&w, &prompter, kind] { openEntryDialog(w, prompter, kind); }));
    }
    // An attached row inserted outside its entry dialog is typed in there.
    data.mainWindow.editAttachedRow = [&w, &prompter] {
        if (!EntryDialog::attachedEntryOpen())
            openEntryDialog(w, prompter, 2);
    };
    // The attached rows' numbers in their own formats.
    const std::pair<const char *, int> formats[] = {{"课税数量", 2}, {"税率或单位税额", 4}, {"已缴或扣除额", 2}};
    for (const auto &[field, decimals] : formats)
        w.attachedRowGrid->datasetModel()->setDecimals(QString::fromUtf8(field), decimals);

    QObject::connect(w.saveGridLayoutButton, &QPushButton::clicked, &w, guarded(prompter, [&w, &prompter] { saveRecordLayout(w, prompter); }));
    QObject::connect(w.initialGridLayoutButton, &QPushButton::clicked, &w, guarded(prompter, [&w] { initialRecordLayout(w); }));
    onMenu(w, prompter, QStringLiteral("增减汇款人打印内容"), [&w, &prompter] { editRemitterItems(w, prompter); });
}
