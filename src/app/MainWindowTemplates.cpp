// The template catalogue of the main window: the tree, loading a template,
// reopening the last one, reload, background picture and new bill types.
#include "app/AccountCommands.h"
#include "common/RunCommand.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "app/MainWindow.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "editor/BillCanvas.h"
#include "filling/BillBinding.h"
#include "store/OfficeData.h"
#include "print/PdfArchive.h"
#include "templates/Catalogue.h"
#include "templates/Jpeg.h"
#include "templates/ShippedTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

void MainWindow::fillTree()
{
    templateTree->clear();
    for (const catalogue::Bank &bank : catalogue::fixedTree()) {
        auto *bankNode = new QTreeWidgetItem(templateTree, {bank.name});
        bankNode->setFlags(bankNode->flags() | Qt::ItemIsEditable);
        for (const QString &bill : bank.bills) {
            auto *billNode = new QTreeWidgetItem(bankNode, {bill});
            billNode->setFlags(billNode->flags() | Qt::ItemIsEditable);
        }
    }
    // Renaming starts only on a click on a node that is already selected, or on the edit key. A
    // first click therefore chooses the node and does not open its label for typing.
    templateTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The operator choosing a bill type without a template of its own is told
    // so, and offered the shipped one to start from, before it loads; the
    // reopening at start asks nothing (the login may still be waiting).
    auto chosen = guarded(prompter_, [this](QTreeWidgetItem *item) {
        // The shipped template is offered only for a bill type other than the one loaded. Clicking
        // the loaded type again asks nothing.
        if (isBillNode(item) && templatePath(item, ".dat") != currentDatPath_)
            catalogue::offerShippedTemplate(prompter_, appDir_, item->parent()->text(0), item->text(0));
        openTemplateNode(item);
    });
    // Both signals run the same handler, so a double-click may run it twice. The second run finds
    // the path equal to currentDatPath_ and reloads nothing.
    connect(templateTree, &QTreeWidget::itemClicked, this, chosen);
    connect(templateTree, &QTreeWidget::itemActivated, this, chosen);

    templateTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(templateTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right-click on a node makes it current first, so the menu's commands act on it. A
        // right-click on empty space leaves the current node as it was.
        if (QTreeWidgetItem *item = templateTree->itemAt(pos))
            templateTree->setCurrentItem(item);
        QMenu menu(this);
        menu.addAction(QStringLiteral("选择背景图片"), this, guarded(prompter_, [this] { chooseBackgroundPicture(); }));
        menu.addAction(QStringLiteral("新单据"), this, guarded(prompter_, [this] { addNewBillType(); }));
        menu.exec(templateTree->viewport()->mapToGlobal(pos));
    });
}

// Only nodes with a parent are bill types; top-level nodes are banks, and null is neither.
bool MainWindow::isBillNode(QTreeWidgetItem *item) const { return item && item->parent(); }

// Counts banks and bills alike in display order. With bank A holding two bills followed by bank B,
// A is 0, its bills are 1 and 2, B is 3 and B's first bill is 4. A node not in the tree gives -1.
int MainWindow::absoluteIndex(QTreeWidgetItem *item) const
{
    int index = 0;
    for (int b = 0; b < templateTree->topLevelItemCount(); ++b) {
        QTreeWidgetItem *bank = templateTree->topLevelItem(b);
        if (bank == item)
            return index;
        ++index;
        for (int c = 0; c < bank->childCount(); ++c, ++index)
            if (bank->child(c) == item)
                return index;
    }
    return -1;
}

// Inverse of absoluteIndex. For index 4 in that tree, bank A uses one slot and its two bills two
// more, leaving 1; bank B uses the last slot, leaving 0, which is B's first bill. A negative index
// or one past the end gives nullptr.
QTreeWidgetItem *MainWindow::nodeAt(int index) const
{
    for (int b = 0; b < templateTree->topLevelItemCount() && index >= 0; ++b) {
        QTreeWidgetItem *bank = templateTree->topLevelItem(b);
        if (index == 0)
            return bank;
        --index;
        if (index < bank->childCount())
            return bank->child(index);
        index -= bank->childCount();
    }
    return nullptr;
}

// The node texts as they stand now: a renamed node addresses its files under
// its new label.
QString MainWindow::templatePath(QTreeWidgetItem *billNode, const QString &suffix) const
{
    // The node must be a bill node, since its parent is dereferenced for the bank name.
    return catalogue::templatePath(appDir_, billNode->parent()->text(0), billNode->text(0), suffix);
}

// A missing picture file clears the picture silently. A file that fails to decode is reported and
// then cleared as well. A good picture also sizes the bill panel to itself.
void MainWindow::loadBillPicture(QTreeWidgetItem *billNode)
{
    const QString path = templatePath(billNode, ".jpg");
    std::optional<QImage> picture;
    if (QFile::exists(path)) {
        picture = loadJpeg(path);
        if (!picture)
            prompter_.message(QStringLiteral("票据图片无法读取：%1").arg(path));
    }
    if (!picture) {
        billPicture->clear();
        return;
    }
    billPicture->setPixmap(QPixmap::fromImage(*picture));
    billPicture->resize(picture->size());
    billPanel->resize(picture->size());
}

// On a load error the current path, bill name and loaded node keep their old values. An
// out-of-range note is only shown, and the record is still accepted. The absolute index is stored
// so that reopenLastTemplate can find the node; failing to store it is only reported.
bool MainWindow::loadTemplateRecord(QTreeWidgetItem *billNode)
{
    const QString path = templatePath(billNode, ".dat");
    if (auto error = ::loadTemplateRecord(path, record_)) {
        prompter_.message(*error);
        return false;
    }
    if (auto note = record_.outOfRangeNote())
        prompter_.message(*note);
    currentDatPath_ = path;
    currentBillName_ = billNode->text(0);
    loadedNode_ = billNode;
    if (auto error = catalogue::writeLastTemplateNode(appDir_, absoluteIndex(billNode)))
        prompter_.message(*error);
    showRecordSettings();
    return true;
}

// The feed direction buttons are enabled only while the printer is set automatically.
void MainWindow::showRecordSettings()
{
    command(QStringLiteral("自动设置打印机"))->setChecked(record_.autoSetPrinter());
    command(QStringLiteral("打印时保存PDF副本"))->setChecked(archive::isOn(currentDatPath_));
    (record_.feedHorizontal() ? horizontalFeedButton : verticalFeedButton)->setChecked(true);
    horizontalFeedButton->setEnabled(record_.autoSetPrinter());
    verticalFeedButton->setEnabled(record_.autoSetPrinter());
    paperWidthBox->setValue(record_.paperWidth());
    paperHeightBox->setValue(record_.paperHeight());
    leftOffsetBox->setValue(record_.leftMargin());
    topOffsetBox->setValue(record_.topMargin());
}

// The loaded bank and bill are set before the records open, so they name this node even if opening
// fails. The layouts are applied in either case.
void MainWindow::openTemplateData(QTreeWidgetItem *billNode)
{
    loadedBank_ = billNode->parent()->text(0);
    loadedBill_ = billNode->text(0);
    runCommand(prompter_, [&] {
        data_.openRemitterAccounts();
        data_.openPrintRecords(loadedBank_, loadedBill_);
    });
    applyTemplateLayouts(*this, loadedBank_, loadedBill_);
}

// The order matters: record, then picture, currency, canvas, records and finally a new bill. The
// currency sign is in the binding's state before the canvas is rebuilt and the new bill is shown.
// A bank node, or the template already loaded, reaches only applyPanelSettings.
void MainWindow::openTemplateNode(QTreeWidgetItem *item)
{
    if (isBillNode(item) && templatePath(item, ".dat") != currentDatPath_) {
        // The picture follows the record only once the record was accepted.
        if (!loadTemplateRecord(item))
            return;
        loadBillPicture(item);
        // A currency index outside the box's items falls back to ￥.
        const int index = record_.currencySignIndex();
        if (index >= 0 && index < currencyBox->count())
            currencyBox->setCurrentIndex(index);
        else
            currencyBox->setCurrentText(QStringLiteral("￥"));
        binding_->state().currencySign = currencyBox->currentText();
        rebuildCanvas();
        openTemplateData(item);
        showNewBill();
        statusPanels_->setPanelText(1, QStringLiteral("新") + currentBillName_);
    }
    applyPanelSettings();
}

void MainWindow::applyPanelSettings()
{
    command(QStringLiteral("显示打印项目选择窗口"))->setChecked(record_.printFlag(63));
    command(QStringLiteral("金额大写格式新"))->setChecked(record_.printFlag(64));
    // The panel takes what is left of the page below the size strip and bill panel, less 77, but
    // never less than 175. For example, 800 − 40 − 500 − 77 gives 183; with a 600-pixel bill panel
    // the result would be 83, so 175 is used.
    printItemPanel->setFixedHeight(qMax(175, pages->height() - paperSizeStrip->height() - billPanel->height() - 77));
    printItemPanel->setVisible(record_.printFlag(63));
}

void MainWindow::togglePrintItemPanel(bool on)
{
    // Flag 63 lives in the record, so saveTemplate writes the panel choice with the template.
    record_.setPrintFlag(63, on);
    printItemPanel->setVisible(on);
}

// The stored index may be unreadable or point past the tree. Each case gets its own message, and
// the latter names the index. No shipped template is offered here.
bool MainWindow::reopenLastTemplate()
{
    const catalogue::LastTemplateNode no = catalogue::readLastTemplateNode(appDir_);
    QTreeWidgetItem *node = no.ok() ? nodeAt(no.index) : nullptr;
    if (!node) {
        prompter_.message(no.ok() ? QStringLiteral("danju/Dj_No.txt 中的票据编号 %1 不存在").arg(no.index)
                                  : no.error);
        return false;
    }
    templateTree->setCurrentItem(node);
    openTemplateNode(node);
    return true;
}

// Unlike openTemplateNode, this reloads even the template already loaded. It leaves the currency
// box and panel settings untouched.
bool MainWindow::reloadTemplate()
{
    QTreeWidgetItem *item = templateTree->currentItem();
    if (!isBillNode(item))
        return false;
    if (!loadTemplateRecord(item))
        return false;
    loadBillPicture(item);
    rebuildCanvas();
    openTemplateData(item);
    showNewBill();
    return true;
}

void MainWindow::rebuildCanvas()
{
    canvas_->rebuildCanvas(record_);
}

void MainWindow::chooseBackgroundPicture()
{
    QTreeWidgetItem *item = templateTree->currentItem();
    if (!item)
        return;
    if (!isBillNode(item)) {
        prompter_.message(QStringLiteral("单据类型不能增加背景图片！"));
        return;
    }
    // The bank's folder is made when missing, so the file dialog can open in it.
    const QString folder = catalogue::bankFolder(appDir_, item->parent()->text(0));
    if (!QDir().exists(folder) && !QDir().mkdir(folder)) {
        prompter_.message(QStringLiteral("无法建立文件夹 %1").arg(folder));
        return;
    }
    const QString chosen = prompter_.openFileName(QStringLiteral("请选择一个jpg图片文件"),
                                                  QStringLiteral("图片文件(*.jpg)"), folder);
    if (chosen.isEmpty())
        return;
    // Only a picture that decodes replaces the template's one.
    if (!loadJpeg(chosen)) {
        prompter_.message(QStringLiteral("票据图片无法读取：%1").arg(chosen));
        return;
    }
    // The new file is renamed over the old one, so the template has one of
    // the two whatever happens in between.
    auto copyOver = [this](const QString &from, const QString &to) {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly) || !textfile::writeWhole(to, source.readAll())) {
            prompter_.message(QStringLiteral("无法复制文件到 %1").arg(to));
            return false;
        }
        return true;
    };
    // The picture is copied before any record beside it.
    if (!copyOver(chosen, templatePath(item, ".jpg")))
        return;
    QString record = chosen;
    // Case is ignored, so "a.JPG" looks for "a.dat". A name without a .jpg ending stays unchanged,
    // and no record is copied.
    record.replace(QRegularExpression(QStringLiteral("\\.jpg$"), QRegularExpression::CaseInsensitiveOption), ".dat");
    if (record != chosen && QFile::exists(record) && !copyOver(record, templatePath(item, ".dat")))
        return;
    loadBillPicture(item);
}

void MainWindow::addNewBillType()
{
    QTreeWidgetItem *item = templateTree->currentItem();
    if (!item)
        return;
    // The node is editable so it can be renamed. Its files are found under whatever label it
    // carries, and saveTemplate writes it into the template list as the tree shows it.
    auto *node = new QTreeWidgetItem({QStringLiteral("新单据")});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // On a bill node the new type goes last in that bank; on a bank node it goes first.
    if (isBillNode(item))
        item->parent()->addChild(node);
    else
        item->insertChild(0, node);
}
