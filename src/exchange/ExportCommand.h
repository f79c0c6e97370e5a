#pragma once
#include <QString>

class Prompter;
class QWidget;
class OfficeData;

namespace exchange {

// "保存成EXCEL文件": the print records the main window lists (after a search,
// only those found) written to a new workbook, .xls or .xlsx as the chosen
// name says. An existing file is replaced only when the operator says so.
// The list is left on its last record.
void exportToExcel(OfficeData &data, Prompter &prompter, QWidget *parent);

// The filter of the file chooser that names the workbook.
QString workbookSaveFilter();

} // namespace exchange
