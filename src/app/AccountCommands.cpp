#include "app/AccountCommands.h"

#include "common/RunCommand.h"
#include "app/Tmain.h"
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
#include "store/TDataModule1.h"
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

void onMenu(Tmain &w, Prompter &prompter, const QString &caption, const std::function<void()> &handler)
{
    QAction *action = w.command(caption);
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, &w, guarded(prompter, handler));
}

// A double-click on the currency box opens the dictionary editor.
class CurrencyDoubleClick : public QObject {
public:
    CurrencyDoubleClick(Tmain &w, Prompter &p) : QObject(w.bizhong), w_(w), p_(p)
    {
        w.bizhong->installEventFilter(this);
        if (QLineEdit *edit = w.bizhong->lineEdit())
            edit->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        TDataModule1 &dm = w_.dataModule();
        runCommand(p_, [&] { views::editCurrencyDictionary(dm, p_, &w_); });
        runCommand(p_, [&] {
            // The shown sign deleted: the bill takes the one the box shows now.
            if (refillCurrencies(*w_.bizhong, views::currencySymbols(dm)))
                w_.binding().bizhongChange();
        });
        return true;
    }

private:
    Tmain &w_;
    Prompter &p_;
};

// The field names of an account table, read through the scratch dataset;
// nothing when the table cannot be read (the error has been shown).
std::optional<QStringList> accountFields(TDataModule1 &dm, Prompter &p, const QString &table)
{
    QStringList names;
    if (!runCommand(p, [&] {
            dm.searchData.close();
            dm.searchData.setCommandText(QStringLiteral("select * from ") + table);
            dm.searchData.open();
            names = dm.searchData.fieldNames();
            dm.searchData.close();
        }))
        return std::nullopt;
    return names;
}

// The bill type selected in the tree, as bank and bill; empty for a bank node.
std::optional<std::pair<QString, QString>> selectedBillType(const Tmain &w)
{
    const QTreeWidgetItem *node = w.TreeView1->currentItem();
    if (!node || !node->parent())
        return std::nullopt;
    return std::pair{node->parent()->text(0), node->text(0)};
}

// "增减收款人打印内容": the template file is written whatever the dialog did,
// and the template is loaded again from its files with the item names shown.
void editPayeeItems(Tmain &w, Prompter &p)
{
    if (w.currentDatPath().isEmpty())
        return;
    const auto fields = accountFields(w.dataModule(), p, QStringLiteral("收款人帐户信息"));
    if (!fields)
        return;
    PrintItemsDialog dialog(PrintItemsDialog::Side::Payee, w.record(), *fields, p, &w);
    p.exec(dialog);
    if (auto error = Save_DanJu_CanShu(w.currentDatPath(), w.record())) {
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
        w.Create_Edit_Label();
    w.canvas().set_Edit_Label();
}

// "增减汇款人打印内容": the canvas follows; the file waits for the next save.
void editRemitterItems(Tmain &w, Prompter &p)
{
    if (w.currentDatPath().isEmpty())
        return;
    TDataModule1 &dm = w.dataModule();
    if (!dm.hkr_data.isOpen() && !runCommand(p, [&] { dm.OpenMe_Data(); }))
        return;
    PrintItemsDialog dialog(PrintItemsDialog::Side::Remitter, w.record(), dm.hkr_data.fieldNames(), p, &w);
    p.exec(dialog);
    w.Create_Edit_Label();
    w.canvas().set_Edit_Label();
}

// The entry dialog of the print records (1) or the attached rows (2).
void openEntryDialog(Tmain &w, Prompter &p, int kind)
{
    EntryDialog dialog(kind, w.dataModule(), p, w.appDir(), &w);
    p.exec(dialog);
}

// The record grid's layout file of the loaded template: the grid shows its
// records whichever node the tree highlights.
QString loadedRecordLayoutFile(const Tmain &w)
{
    QString file = w.currentDatPath();
    if (file.isEmpty())
        return {};
    file.chop(QStringLiteral(".dat").size());
    return file + QStringLiteral(".dbg");
}

// "保存列表格式".
void saveRecordLayout(Tmain &w, Prompter &p)
{
    const QString file = loadedRecordLayoutFile(w);
    if (file.isEmpty())
        return;
    if (!GridColumns::of(*w.DBGrid2).saveFile(file))
        p.message(QStringLiteral("无法写入文件 %1").arg(file));
}

// "初始列表": the template's payee items, then its remitter items, each name
// once; not saved until "保存列表格式".
void initialRecordLayout(Tmain &w)
{
    const QString file = loadedRecordLayoutFile(w);
    if (file.isEmpty())
        return;
    QFile::remove(file);
    gridlayout::Layout layout;
    QStringList names;
    for (ItemGroup g : {ItemGroup::skr, ItemGroup::hkr})
        for (int k = 1; k <= qMin(w.record().count(g), DanJuCanShu::ItemCapacity); ++k) {
            const QString name = w.record().name(g, k);
            if (!names.contains(name)) {
                names << name;
                layout << gridlayout::Column{name, std::nullopt, std::nullopt, true};
            }
        }
    GridColumns::of(*w.DBGrid2).setLayout(layout);
}

} // namespace

// SetField_List_Value: the currency box lists the 币种 values of the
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

void applyTemplateLayouts(Tmain &w, const QString &bank, const QString &bill)
{
    const QString records = catalogue::templatePath(w.appDir(), bank, bill, QStringLiteral(".dbg"));
    GridColumns &recordColumns = GridColumns::of(*w.DBGrid2);
    if (!recordColumns.loadFile(records, nullptr)) {
        recordColumns.clear();
        gridlayout::save(records, {});
    }
    GridColumns &attachedColumns = GridColumns::of(*w.DBGrid1);
    if (!attachedColumns.loadFile(catalogue::templatePath(w.appDir(), bank, bill, QStringLiteral(".fb1")), nullptr))
        attachedColumns.clear();
}

void connectAccountCommands(Tmain &w, Prompter &prompter)
{
    TDataModule1 &dm = w.dataModule();
    new PickButtons(w.canvas(), w.binding(), dm, w.record(), prompter, w.appDir(), &w);
    new CurrencyDoubleClick(w, prompter);
    onMenu(w, prompter, QStringLiteral("定义打印需单独选择内容的项目"), [&w, &prompter, &dm] {
        views::PickListItemsDialog dialog(dm, prompter, w.appDir(), &w);
        prompter.exec(dialog);
    });
    onMenu(w, prompter, QStringLiteral("增减收款人打印内容"), [&w, &prompter] { editPayeeItems(w, prompter); });
    onMenu(w, prompter, QStringLiteral("收款人帐号资料"), [&w, &prompter, &dm] { accounts::editPayees(dm, prompter, w.appDir(), &w); });
    onMenu(w, prompter, QStringLiteral("汇款人帐号资料"), [&w, &prompter, &dm] { accounts::editRemitters(dm, prompter, w.appDir(), &w); });

    // A double-click in a grid of the data page opens its entry dialog.
    for (views::DatasetGrid *grid : {w.DBGrid2, w.DBGrid1}) {
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::SelectedClicked);
        const int kind = grid == w.DBGrid2 ? 1 : 2;
        QObject::connect(grid, &QAbstractItemView::doubleClicked, &w,
                         guarded(prompter, [&w, &prompter, kind] { openEntryDialog(w, prompter, kind); }));
    }
    // An attached row inserted outside its entry dialog is typed in there.
    dm.mainWindow.editAttachedRow = [&w, &prompter] {
        if (!EntryDialog::attachedEntryOpen())
            openEntryDialog(w, prompter, 2);
    };
    // The attached rows' numbers in their own formats.
    const std::pair<const char *, int> formats[] = {{"课税数量", 2}, {"税率或单位税额", 4}, {"已缴或扣除额", 2}};
    for (const auto &[field, decimals] : formats)
        w.DBGrid1->datasetModel()->setDecimals(QString::fromUtf8(field), decimals);

    QObject::connect(w.saveGridLayoutButton, &QPushButton::clicked, &w, guarded(prompter, [&w, &prompter] { saveRecordLayout(w, prompter); }));
    QObject::connect(w.initialGridLayoutButton, &QPushButton::clicked, &w, guarded(prompter, [&w] { initialRecordLayout(w); }));
    onMenu(w, prompter, QStringLiteral("增减汇款人打印内容"), [&w, &prompter] { editRemitterItems(w, prompter); });
}
