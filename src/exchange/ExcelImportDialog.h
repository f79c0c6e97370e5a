#pragma once
#include "exchange/ColumnPairing.h"
#include "exchange/Workbook.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <vector>

class Prompter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;
class OfficeData;

namespace exchange {

// What the rows of a workbook are imported into.
enum class ImportTarget { Remitters = 1, Payees = 2, PrintRecords = 3 };

// The import dialog "导入Excel数据文件": the target fields numbered on the
// left, a 对应号 edit beside each column of the chosen worksheet, the
// worksheet itself, and "导入数据". The import dataset importTable is open on
// the target table while the dialog exists (with the print-record rules for
// print records); closing the dialog closes it and takes the rules off.
class ExcelImportDialog : public QDialog {
public:
    // recordGridFields: the fields of the main window's record grid, in
    // column order; the target list of print records.
    ExcelImportDialog(OfficeData &data, Prompter &prompter, std::unique_ptr<WorkbookReader> book,
                      ImportTarget target, const QStringList &recordGridFields, QWidget *parent = nullptr);
    ~ExcelImportDialog() override;

    const std::vector<TargetField> &targetFields() const { return targets_; }
    // The 对应号 edits, one per column line.
    const QList<QLineEdit *> &numberEdits() const { return edits_; }
    const Sheet &sheet() const { return sheet_; }

    // A click on a worksheet name.
    void showChosenSheet();
    // "导入数据".
    void importChosenSheet();

    QListWidget *sheetList = nullptr;
    QPushButton *importButton = nullptr, *backButton = nullptr;
    QTableView *sheetGrid = nullptr;
    QLabel *sheetCaption = nullptr; // "即将导入的数据文件"
    QLabel *recordCountLabel = nullptr;  // "记录数"
    QLabel *progressLabel = nullptr;     // the status bar's progress text

private:
    class SheetModel;
    void listTargetFields(const QStringList &recordGridFields);
    void removeColumnLines();
    void createColumnLines();
    void importPairedColumns(const Pairing &pairing);

    OfficeData &data_;
    Prompter &prompter_;
    std::unique_ptr<WorkbookReader> book_;
    ImportTarget target_;
    std::vector<TargetField> targets_;
    Sheet sheet_;
    bool sheetOpen_ = false;
    SheetModel *model_ = nullptr;
    QWidget *targetLines_ = nullptr;
    QWidget *columnLines_ = nullptr;
    QList<QLineEdit *> edits_;
    QList<QWidget *> columnWidgets_;
};

} // namespace exchange
