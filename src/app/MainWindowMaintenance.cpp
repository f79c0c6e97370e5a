// The main window's database file commands (backup, restore, compaction) and
// the structure editor.
#include "app/PanelStatusBar.h"
#include "app/MainWindow.h"
#include "common/Prompter.h"
#include "maintenance/FileCommands.h"
#include "maintenance/StructureEditor.h"
#include "store/OfficeData.h"
#include "store/PrintHistory.h"
#include "common/RunCommand.h"

#include <QAction>
#include <QTreeWidget>

void MainWindow::connectMaintenanceCommands()
{
    // After the database file was replaced: the activation steps again, then
    // the template is read again with its records, so nothing on the screen
    // comes from the file that is gone (a search result shown before included).
    auto reopen = [this] {
        // A file from before the print history columns gets them, as at start.
        runCommand(prompter_, [this] { store::history::addMissingColumns(data_.database); });
        activate();
        QTreeWidgetItem *item = templateTree->currentItem();
        if (!isBillNode(item)) {
            // No bill type selected: the template loaded before keeps its
            // place and gets its records back, so a bill can still be saved.
            if (loadedNode_ && !loadedBill_.isEmpty())
                openTemplateData(loadedNode_);
            return;
        }
        if (reloadTemplate())
            statusPanels_->setPanelText(1, QStringLiteral("新") + currentBillName_);
    };
    onCommand(QStringLiteral("备份数据库文件"), [this] {
        if (const QString done = maintenance::backupDatabaseFile(data_, prompter_, appDir_); !done.isEmpty())
            statusPanels_->setPanelText(1, done);
    });
    onCommand(QStringLiteral("恢复数据库文件"), [this, reopen] {
        if (maintenance::restoreDatabaseFile(data_, prompter_, appDir_))
            reopen();
    });
    onCommand(QStringLiteral("整理压缩数据文件"), [this, reopen] {
        if (maintenance::compactDatabaseFile(data_, prompter_, appDir_))
            reopen();
    });
    onCommand(QStringLiteral("改变数据库结构"), [this] {
        StructureEditor w(data_, prompter_, this);
        prompter_.exec(w);
    });
}
