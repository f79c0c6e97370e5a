/*
 * Drives the worksheet import dialog. On construction, the import dataset is opened on the target
 * table and the numbered target list is drawn from its fields. Choosing a sheet in sheetList reads
 * that sheet into sheet_, resets the grid model over it and rebuilds one 对应号 edit per column.
 * "导入数据" collects the edit texts and has pairColumns check them against targets_. It then feeds
 * the paired columns row by row into importTable, with the dialog's controls locked until
 * importRows returns. The destructor closes importTable and detaches the print-record rules.
 */
#include "exchange/ExcelImportDialog.h"

#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "exchange/ImportProgress.h"
#include "exchange/ImportRows.h"
#include "store/Dataset.h"
#include "store/OfficeData.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace exchange {

// The chosen worksheet for the grid: the cells are read when shown, so a
// sheet of many thousand rows costs the grid nothing.
class ExcelImportDialog::SheetModel : public QAbstractTableModel {
public:
    // The model keeps a reference to the dialog's sheet_, not a copy, so a new sheet assigned
    // there is seen after reload().
    explicit SheetModel(const Sheet &sheet, QObject *parent) : QAbstractTableModel(parent), sheet_(sheet) {}
    // A reset with nothing between begin and end makes attached views ask again for the counts and
    // cells of the replaced sheet_.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(sheet_.rows.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(sheet_.columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // A row may be shorter than the header. Its missing trailing cells show as empty instead
        // of being indexed past the row.
        const auto &row = sheet_.rows[size_t(index.row())];
        if (size_t(index.column()) >= row.size())
            return {};
        return store::Dataset::textOf(row[size_t(index.column())], store::FieldKind::Unknown);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 2; // the worksheet's own row number, under its header
        return section < sheet_.columns.size() ? sheet_.columns[section] : QVariant();
    }

private:
    const Sheet &sheet_;
};

namespace {

// Lines are placed by hand at fixed pixel offsets: line n has its top at 18n + 26, so the third
// line (n = 2) sits at 62.
constexpr int kLineHeight = 18;
constexpr int kFirstLineTop = 26;

// adjustSize gives the label its text width at once, so callers can take geometry().right() to
// size the content widget.
QLabel *placed(const QString &text, QWidget *parent, int left, int top, const char *color = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (color)
        l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(color)));
    l->move(left, top);
    l->adjustSize();
    return l;
}

QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    // Not resizable: the content keeps the size set by resize(), so the area shows scroll bars
    // once the list is taller or wider than the box.
    area->setWidgetResizable(false);
    return area;
}

// Leaves the dataset open on the table. listTargetFields relies on this when it asks hasField and
// fieldKind for each listed name.
QStringList tableFields(store::Dataset &ds, const QString &table)
{
    ds.close();
    ds.setCommandText(QStringLiteral("select * from ") + table);
    ds.open();
    return ds.fieldNames();
}

} // namespace

ExcelImportDialog::ExcelImportDialog(OfficeData &data, Prompter &prompter, std::unique_ptr<WorkbookReader> book,
                                     ImportTarget target, const QStringList &recordGridFields, QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter), book_(std::move(book)), target_(target)
{
    setObjectName(QStringLiteral("ExcelImportDialog"));
    setWindowTitle(QStringLiteral("导入Excel数据文件"));
    resize(696, 439);
    setSizeGripEnabled(true);

    auto *top = new QHBoxLayout;
    auto *targetBox = new QGroupBox(QStringLiteral("数据库标准项目"), this);
    targetLines_ = new QWidget;
    auto *targetLayout = new QVBoxLayout(targetBox);
    targetLayout->addWidget(scrolling(targetLines_, targetBox));
    auto *columnBox = new QGroupBox(QStringLiteral("导入数据项目"), this);
    columnLines_ = new QWidget;
    auto *columnLayout = new QVBoxLayout(columnBox);
    columnLayout->addWidget(scrolling(columnLines_, columnBox));
    top->addWidget(targetBox, 1);
    top->addWidget(columnBox, 1);

    auto *right = new QVBoxLayout;
    sheetCaption = new QLabel(QStringLiteral("即将导入的数据文件"), this);
    sheetCaption->setEnabled(false);
    sheetGrid = new QTableView(this);
    sheetGrid->setObjectName(QStringLiteral("sheetGrid"));
    sheetGrid->setEnabled(false);
    // The model starts over the empty sheet_. Grid and caption stay disabled until a sheet has
    // been read.
    model_ = new SheetModel(sheet_, this);
    sheetGrid->setModel(model_);
    sheetGrid->verticalHeader()->setDefaultSectionSize(18);
    right->addWidget(sheetCaption);
    right->addWidget(sheetGrid, 1);

    auto *bottom = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("选择数据表"), this));
    sheetList = new QListWidget(this);
    sheetList->setObjectName(QStringLiteral("sheetList"));
    sheetList->setMaximumHeight(90);
    listColumn->addWidget(sheetList);
    bottom->addLayout(listColumn, 1);
    auto *countColumn = new QVBoxLayout;
    countColumn->addWidget(new QLabel(QStringLiteral("记录数"), this));
    recordCountLabel = new QLabel(QStringLiteral("0"), this);
    recordCountLabel->setObjectName(QStringLiteral("RecordCount"));
    countColumn->addWidget(recordCountLabel);
    countColumn->addStretch();
    bottom->addLayout(countColumn);
    auto *buttons = new QVBoxLayout;
    importButton = new QPushButton(QStringLiteral("导入数据"), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    backButton = new QPushButton(QStringLiteral("返回"), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    importButton->setAutoDefault(false);
    backButton->setAutoDefault(false);
    buttons->addWidget(importButton);
    buttons->addWidget(backButton);
    buttons->addStretch();
    bottom->addLayout(buttons);
    right->addLayout(bottom);
    top->addLayout(right, 2);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(false);
    auto *hint = new QLabel(QStringLiteral("提示"), status);
    hint->setFixedWidth(50);
    hint->setAlignment(Qt::AlignCenter);
    status->addWidget(hint);
    progressLabel = new QLabel(status);
    progressLabel->setObjectName(QStringLiteral("Progress"));
    status->addWidget(progressLabel, 1);

    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(4, 4, 4, 0);
    whole->addLayout(top, 1);
    whole->addWidget(status);

    connect(sheetList, &QListWidget::itemSelectionChanged, this, guarded(prompter_, [this] { showChosenSheet(); }));
    connect(importButton, &QPushButton::clicked, this, guarded(prompter_, [this] { importChosenSheet(); }));
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);

    listTargetFields(recordGridFields);
    sheetList->addItems(book_->sheetNames());
}

ExcelImportDialog::~ExcelImportDialog()
{
    // The import dataset and its print-record rules live only as long as the dialog.
    data_.importTable.close();
    data_.detachImportRules();
}

void ExcelImportDialog::listTargetFields(const QStringList &recordGridFields)
{
    store::Dataset &ds = data_.importTable;
    QStringList names;
    switch (target_) {
    case ImportTarget::Remitters:
        names = tableFields(ds, QStringLiteral("汇款人帐户信息"));
        break;
    case ImportTarget::Payees:
        names = tableFields(ds, QStringLiteral("收款人帐户信息"));
        break;
    case ImportTarget::PrintRecords:
        ds.close();
        data_.attachImportRules();
        // For print records, the rules are attached before the table is opened. The listed names
        // come from the record grid instead of the table, but the open table still decides which
        // of them can take values.
        tableFields(ds, QStringLiteral("打印数据"));
        names = recordGridFields;
        break;
    }
    // The numbers drawn below are positions after these removals and the cut to MaxImportLines.
    // They are the same positions pairColumns uses to index targets_.
    names.removeAll(QStringLiteral("序号"));
    names.removeAll(QStringLiteral("ADODataSet7"));
    names = names.mid(0, MaxImportLines);

    placed(QStringLiteral("序号"), targetLines_, 16, 4, "fuchsia");
    placed(QStringLiteral("项目名称"), targetLines_, 48, 4, "fuchsia");
    int width = 120;
    for (int n = 0; n < names.size(); ++n) {
        const QString &name = names[n];
        // A grid name the table lacks, or an autonumber field, is still listed and numbered but
        // marked not importable, so pairing a column with it is refused.
        targets_.push_back({name, ds.hasField(name) && ds.fieldKind(name) != store::FieldKind::AutoNumber});
        const int top = kLineHeight * n + kFirstLineTop;
        placed(QString::number(n + 1), targetLines_, 16, top);
        // The content is as wide as the widest name plus an 8-pixel margin, and never narrower
        // than 120.
        width = std::max(width, placed(name, targetLines_, 48, top)->geometry().right() + 8);
    }
    targetLines_->resize(width, kLineHeight * int(names.size()) + kFirstLineTop + 4);
}

// Deleting through columnWidgets_ also deletes the edits, so edits_ is only emptied here and never
// deleted twice.
void ExcelImportDialog::removeColumnLines()
{
    qDeleteAll(columnWidgets_);
    columnWidgets_.clear();
    edits_.clear();
}

// Each edit starts at "0", so a sheet left untouched pairs nothing. The two-character limit
// matches numberOf, which refuses longer texts. Only the first MaxImportLines columns get a line.
void ExcelImportDialog::createColumnLines()
{
    columnWidgets_ << placed(QStringLiteral("对应号"), columnLines_, 12, 4, "blue")
                   << placed(QStringLiteral("项目名称"), columnLines_, 64, 4, "blue");
    const int lines = std::min<int>(int(sheet_.columns.size()), MaxImportLines);
    int width = 120;
    for (int k = 0; k < lines; ++k) {
        const int top = kLineHeight * k + kFirstLineTop;
        auto *edit = new QLineEdit(QStringLiteral("0"), columnLines_);
        edit->setObjectName(QStringLiteral("columnNumber%1").arg(k + 1));
        edit->setMaxLength(2);
        edit->setGeometry(20, top, 26, 16);
        edit->setFrame(false);
        edit->show();
        edits_ << edit;
        QLabel *name = placed(sheet_.columns[k], columnLines_, 64, top);
        name->show();
        width = std::max(width, name->geometry().right() + 8);
        columnWidgets_ << edit << name;
    }
    // Children added to a content widget that is already shown stay hidden until show() is called.
    // This covers the two header labels, which were not shown above.
    for (QWidget *w : columnWidgets_)
        w->show();
    columnLines_->resize(width, kLineHeight * lines + kFirstLineTop + 4);
}

// Does nothing when no row is current or selected. A sheet that fails to read is reported, and the
// previous sheet, grid and column lines stay as they were.
void ExcelImportDialog::showChosenSheet()
{
    const int index = sheetList->currentRow();
    if (index < 0 || sheetList->selectedItems().isEmpty())
        return;
    Sheet chosen;
    try {
        chosen = book_->sheet(index);
    } catch (const WorkbookError &e) {
        prompter_.message(e.text());
        return;
    }
    // sheet_ is replaced only after a successful read. Its rows and columns are moved in, and the
    // grid model sees them through its reference.
    sheet_ = std::move(chosen);
    sheetOpen_ = true;
    model_->reload();
    sheetGrid->setEnabled(true);
    sheetCaption->setEnabled(true);
    // Rebuilding the lines on every sheet change throws away any numbers typed for the previous
    // sheet.
    removeColumnLines();
    createColumnLines();
    recordCountLabel->setText(QString::number(sheet_.rows.size()));
}

void ExcelImportDialog::importChosenSheet()
{
    // sheetOpen_ becomes true only after a sheet has been read, so no import runs on the empty
    // starting sheet.
    if (!sheetOpen_) {
        prompter_.message(QStringLiteral("请先选择表文件！"));
        return;
    }
    QStringList numbers;
    for (QLineEdit *edit : edits_)
        numbers << edit->text();
    // edits_ holds one edit per column line, so the texts line up with sheet_.columns by index.
    const Pairing pairing = pairColumns(numbers, sheet_.columns, targets_);
    if (pairing.outcome != Pairing::Outcome::Paired) {
        prompter_.message(pairing.text);
        return;
    }
    runCommand(prompter_, [&] { importPairedColumns(pairing); });
}

void ExcelImportDialog::importPairedColumns(const Pairing &pairing)
{
    // Each pair becomes the field's name in targets_ and the worksheet column index its value is
    // read from.
    ImportPlan plan;
    for (const auto &[field, column] : pairing.fieldColumns)
        plan.fields.emplace_back(targets_[size_t(field)].name, column);
    // The print-record check is set only when the opened table has a 年月日 field.
    if (target_ == ImportTarget::PrintRecords && data_.importTable.hasField(QStringLiteral("年月日")))
        plan.check = printRecordRefusal;

    RowProgress progress(this, QStringLiteral("ImportProgress"), QStringLiteral("正在导入数据……"),
                         int(sheet_.rows.size()));
    // Events are let through while the rows go in: nothing here may start
    // another import or close the dialog under this one.
    sheetGrid->setUpdatesEnabled(false);
    for (QWidget *control : {static_cast<QWidget *>(importButton), static_cast<QWidget *>(backButton),
                             static_cast<QWidget *>(sheetList)})
        control->setEnabled(false);
    // The destructor turns grid painting and the three controls back on however this method ends,
    // including when importRows throws.
    struct Resume {
        ExcelImportDialog &d;
        ~Resume()
        {
            d.sheetGrid->setUpdatesEnabled(true);
            d.importButton->setEnabled(true);
            d.backButton->setEnabled(true);
            d.sheetList->setEnabled(true);
        }
    } resume{*this};
    // The status text is redrawn only when progress.timeToShow() allows it. repaint() paints the
    // label at once instead of waiting for the event loop. Whatever progress.step(done) returns is
    // handed back to importRows.
    const ImportReport report = importRows(data_.importTable, sheet_, plan, [&](int done, int stored) {
        if (progress.timeToShow()) {
            progressLabel->setText(importProgressText(stored));
            progressLabel->repaint();
        }
        return progress.step(done);
    });
    // The final count of stored rows is shown even when the import was cancelled.
    progressLabel->setText(importProgressText(report.stored));
    if (report.cancelled)
        prompter_.message(QStringLiteral("导入已取消，没有导入任何数据。"));
    else
        prompter_.message(importSummary(report));
}

} // namespace exchange
