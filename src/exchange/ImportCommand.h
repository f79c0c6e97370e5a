#pragma once
#include "exchange/ExcelImportDialog.h"

#include <QStringList>

class Prompter;
class QWidget;
class OfficeData;

namespace exchange {

// The three import commands of "数据管理", after the main window has checked
// that a bill type is selected for print records: asks for the workbook,
// opens it (a file that is no workbook is said so, and nothing else
// happens), shows the import dialog and, after it, shows the account list
// again with the new rows when it is open.
void importFromExcel(OfficeData &data, Prompter &prompter, ImportTarget target,
                     const QStringList &recordGridFields, QWidget *parent);

// The filter of the file chooser that picks a workbook.
QString workbookOpenFilter();

} // namespace exchange
