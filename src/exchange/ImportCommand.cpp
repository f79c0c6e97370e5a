/*
 * Runs one import command. The operator picks a workbook, and WorkbookReader::open checks it. A
 * failure to open is shown as a message and ends the command. The opened reader is moved into the
 * import dialog, which runs modally. Afterwards, the remitter or payee account dataset is closed
 * and reopened if it is open, so it shows the stored rows.
 */
#include "exchange/ImportCommand.h"

#include "common/Prompter.h"
#include "store/OfficeData.h"

namespace exchange {

QString workbookOpenFilter()
{
    return QStringLiteral("Microsoft Excel 数据文件(*.xls *.xlsx)");
}

void importFromExcel(OfficeData &data, Prompter &prompter, ImportTarget target,
                     const QStringList &recordGridFields, QWidget *parent)
{
    const QString file = prompter.openFileName(QStringLiteral("请选择一个数据库文件"), workbookOpenFilter(), {});
    if (file.isEmpty())
        return;
    std::unique_ptr<WorkbookReader> book;
    try {
        book = WorkbookReader::open(file);
    } catch (const WorkbookError &e) {
        prompter.message(e.text());
        return;
    }
    {
        ExcelImportDialog dialog(data, prompter, std::move(book), target, recordGridFields, parent);
        prompter.exec(dialog);
    }
    store::Dataset *accounts = target == ImportTarget::Remitters ? &data.remitterAccounts
        : target == ImportTarget::Payees                         ? &data.payeeAccounts
                                                                 : nullptr;
    if (accounts && accounts->isOpen()) {
        accounts->close();
        accounts->open();
    }
}

} // namespace exchange
