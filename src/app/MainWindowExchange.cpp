// The main window's Excel commands: the three imports and the export of the
// shown print records.
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "app/MainWindow.h"
#include "app/PanelStatusBar.h"
#include "exchange/ExportCommand.h"
#include "exchange/ImportCommand.h"
#include "filling/GridColumns.h"
#include "views/DatasetGrid.h"

#include <QTreeWidget>

void MainWindow::connectExchangeCommands()
{
    using exchange::ImportTarget;
    auto import = [this](ImportTarget target) {
        QStringList gridFields;
        if (target == ImportTarget::PrintRecords) {
            if (!isBillNode(templateTree->currentItem())) {
                prompter_.message(QStringLiteral("请先选择一种票据！"));
                return;
            }
            // Print records take the fields the record grid shows, in its
            // order, then the ones it hides: a grid showing only the bill's
            // items still lets the bill date and the others be filled.
            for (const gridlayout::Column &c : GridColumns::of(*recordGrid).layout())
                gridFields << c.fieldName;
            for (const QString &field : printFieldNames())
                if (!gridFields.contains(field, Qt::CaseInsensitive))
                    gridFields << field;
        }
        runCommand(prompter_, [&] { exchange::importFromExcel(data_, prompter_, target, gridFields, this); });
    };
    onCommand(QStringLiteral("导入汇款人账户信息"), [import] { import(ImportTarget::Remitters); });
    onCommand(QStringLiteral("导入收款人账户信息"), [import] { import(ImportTarget::Payees); });
    onCommand(QStringLiteral("导入打印信息"), [import] { import(ImportTarget::PrintRecords); });
    onCommand(QStringLiteral("保存成EXCEL文件"), [this] {
        runCommand(prompter_, [this] {
            if (const QString done = exchange::exportToExcel(data_, prompter_, appDir_, this); !done.isEmpty())
                statusPanels_->setPanelText(1, done);
        });
    });
}
