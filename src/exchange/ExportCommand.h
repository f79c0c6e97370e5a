#pragma once
#include <QString>

class AppDir;
class Prompter;
class QWidget;
class OfficeData;

namespace exchange {

// "保存成EXCEL文件": the print records the main window lists (after a search,
// only those found) written to a new workbook, .xls or .xlsx as the chosen
// name says (withWorkbookSuffix). An existing file is replaced only when the
// operator says so. The chooser opens where the last export went (the
// documents folder at first). The list is left on its last record.
// What was done, for the status bar ("已导出 N 条记录到 …"); empty when
// nothing was written (the reason has been shown).
QString exportToExcel(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent);

// The chosen name as it is when it names .xls or .xlsx; else with the kind
// that holds the records: .xls while they fit its sheet, .xlsx beyond.
QString withWorkbookSuffix(const QString &name, qint64 records);

// The filter of the file chooser that names the workbook.
QString workbookSaveFilter();

} // namespace exchange
