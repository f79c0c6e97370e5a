// The template catalogue of the main window: the tree, loading a template,
// reopening the last one, reload, background picture and new bill types.
#include "app/AccountCommands.h"
#include "common/RunCommand.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "app/Tmain.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "editor/BillCanvas.h"
#include "filling/BillBinding.h"
#include "store/TDataModule1.h"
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

// Builds a two-level tree from catalogue::fixedTree, with banks at the top and their bill types
// under them. Both levels can be renamed, and a rename changes the paths templatePath derives. A
// click or activation loads the chosen bill type's template, and a right-click opens the picture
// and new-type menu.
void Tmain::fillTree()
{
    TreeView1->clear();
    for (const catalogue::Bank &bank : catalogue::fixedTree()) {
        auto *bankNode = new QTreeWidgetItem(TreeView1, {bank.name});
        bankNode->setFlags(bankNode->flags() | Qt::ItemIsEditable);
        for (const QString &bill : bank.bills) {
            auto *billNode = new QTreeWidgetItem(bankNode, {bill});
            billNode->setFlags(billNode->flags() | Qt::ItemIsEditable);
        }
    }
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The operator choosing a bill type without a template of its own is told
    // so, and offered the shipped one to start from, before it loads; the
    // reopening at start asks nothing (the login may still be waiting).
    auto chosen = guarded(prompter_, [this](QTreeWidgetItem *item) {
        // The offer is made only for a bill node whose template is not already loaded, the same
        // test TreeView1Click applies.
        if (isBillNode(item) && templatePath(item, ".dat") != currentDatPath_)
            catalogue::offerShippedTemplate(prompter_, appDir_, item->parent()->text(0), item->text(0));
        TreeView1Click(item);
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this, chosen);
    // Clicking and then activating the same item loads it once, because after the first load its
    // .dat path equals currentDatPath_.
    connect(TreeView1, &QTreeWidget::itemActivated, this, chosen);

    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The item under the cursor becomes current first, so the menu actions work on it; a click
        // on empty space keeps the current item.
        if (QTreeWidgetItem *item = TreeView1->itemAt(pos))
            TreeView1->setCurrentItem(item);
        QMenu menu(this);
        menu.addAction(QStringLiteral("选择背景图片"), this, guarded(prompter_, [this] { chooseBackgroundPicture(); }));
        menu.addAction(QStringLiteral("新单据"), this, guarded(prompter_, [this] { addNewBillType(); }));
        menu.exec(TreeView1->viewport()->mapToGlobal(pos));
    });
}

// Bill nodes are exactly the items with a parent; banks are the top-level items.
bool Tmain::isBillNode(QTreeWidgetItem *item) const { return item && item->parent(); }

// Counts in display order, each bank before its bills. For banks A (a1, a2) and B (b1), the
// indexes are A=0, a1=1, a2=2, B=3, b1=4; an item not in the tree gives -1.
int Tmain::absoluteIndex(QTreeWidgetItem *item) const
{
    int index = 0;
    for (int b = 0; b < TreeView1->topLevelItemCount(); ++b) {
        QTreeWidgetItem *bank = TreeView1->topLevelItem(b);
        if (bank == item)
            return index;
        ++index;
        for (int c = 0; c < bank->childCount(); ++c, ++index)
            if (bank->child(c) == item)
                return index;
    }
    return -1;
}

// Inverse of absoluteIndex. For index 4 in the tree above: A gives 3, which is not below A's 2
// bills, so 1 remains; B takes it to 0, which is B's first child b1. Negative or too-large indexes
// give nullptr.
QTreeWidgetItem *Tmain::nodeAt(int index) const
{
    for (int b = 0; b < TreeView1->topLevelItemCount() && index >= 0; ++b) {
        QTreeWidgetItem *bank = TreeView1->topLevelItem(b);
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
QString Tmain::templatePath(QTreeWidgetItem *billNode, const QString &suffix) const
{
    // The node must be a bill node, since its parent's text names the bank.
    return catalogue::templatePath(appDir_, billNode->parent()->text(0), billNode->text(0), suffix);
}

void Tmain::Read_TuPiao_Name(QTreeWidgetItem *billNode)
{
    const QString path = templatePath(billNode, ".jpg");
    std::optional<QImage> picture;
    // A missing picture clears the image silently; only a file that exists but does not decode is
    // reported.
    if (QFile::exists(path)) {
        picture = loadJpeg(path);
        if (!picture)
            prompter_.message(QStringLiteral("票据图片无法读取：%1").arg(path));
    }
    if (!picture) {
        Image1->clear();
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(*picture));
    // Image1 and Panel3 take the picture's size, and applyPanelSettings subtracts Panel3's height
    // when sizing Panel9.
    Image1->resize(picture->size());
    Panel3->resize(picture->size());
}

bool Tmain::Read_Danju_CanShu(QTreeWidgetItem *billNode)
{
    const QString path = templatePath(billNode, ".dat");
    // On a read error none of the current template's fields below are changed.
    if (auto error = ::Read_Danju_CanShu(path, record_)) {
        prompter_.message(*error);
        return false;
    }
    // An out-of-range note is only shown, and the load goes on.
    if (auto note = record_.outOfRangeNote())
        prompter_.message(*note);
    currentDatPath_ = path;
    currentBillName_ = billNode->text(0);
    loadedNode_ = billNode;
    // The node's absolute index is saved so that Open_Old_DanJu finds it at the next start; a
    // write failure is only reported.
    if (auto error = catalogue::writeDjNo(appDir_, absoluteIndex(billNode)))
        prompter_.message(*error);
    showRecordSettings();
    return true;
}

void Tmain::showRecordSettings()
{
    command(QStringLiteral("自动设置打印机"))->setChecked(record_.Auto_SetPrinter());
    command(QStringLiteral("打印时保存PDF副本"))->setChecked(archive::isOn(currentDatPath_));
    (record_.feedHorizontal() ? RadioButton1 : RadioButton2)->setChecked(true);
    RadioButton1->setEnabled(record_.Auto_SetPrinter());
    RadioButton2->setEnabled(record_.Auto_SetPrinter());
    UpDown10->setValue(record_.Paper_Width());
    UpDown11->setValue(record_.Paper_Height());
    SpinEdit1->setValue(record_.Left_Margin());
    SpinEdit2->setValue(record_.Top_Margin());
}

void Tmain::openTemplateData(QTreeWidgetItem *billNode)
{
    // The names are set before the data opens, so selectedBill and selectedTemplate report this
    // template even if the opening fails inside runCommand.
    loadedBank_ = billNode->parent()->text(0);
    loadedBill_ = billNode->text(0);
    runCommand(prompter_, [&] {
        data_.OpenMe_Data();
        data_.Open_Data(loadedBank_, loadedBill_);
    });
    applyTemplateLayouts(*this, loadedBank_, loadedBill_);
}

void Tmain::TreeView1Click(QTreeWidgetItem *item)
{
    // Bank nodes and the template already loaded only reapply the panel settings.
    if (isBillNode(item) && templatePath(item, ".dat") != currentDatPath_) {
        // The picture follows the record only once the record was accepted.
        if (!Read_Danju_CanShu(item))
            return;
        Read_TuPiao_Name(item);
        const int index = record_.BiZhong_Index();
        // A stored currency index outside the box's items falls back to "￥".
        if (index >= 0 && index < bizhong->count())
            bizhong->setCurrentIndex(index);
        else
            bizhong->setCurrentText(QStringLiteral("￥"));
        // The binding takes the sign only after the box has been set.
        binding_->state().currencySign = bizhong->currentText();
        Create_Edit_Label();
        openTemplateData(item);
        showNewBill();
        StatusBar1_->setPanelText(1, QStringLiteral("新") + currentBillName_);
    }
    applyPanelSettings();
}

void Tmain::applyPanelSettings()
{
    command(QStringLiteral("显示打印项目选择窗口"))->setChecked(record_.Print_Flag(63));
    command(QStringLiteral("金额大写格式新"))->setChecked(record_.Print_Flag(64));
    // Panel9 is the page height minus Panel7, Panel3 and 77, but at least 175. For a page of 800,
    // Panel7 of 100 and Panel3 of 400, that is 223; with a page of 600 it would be 23, so 175 is
    // used.
    Panel9->setFixedHeight(qMax(175, PageControl1->height() - Panel7->height() - Panel3->height() - 77));
    Panel9->setVisible(record_.Print_Flag(63));
}

void Tmain::togglePrintItemPanel(bool on)
{
    // The flag is kept in the record, so the panel's state follows the template on the next load.
    record_.set_Print_Flag(63, on);
    Panel9->setVisible(on);
}

bool Tmain::Open_Old_DanJu()
{
    const catalogue::DjNo no = catalogue::readDjNo(appDir_);
    QTreeWidgetItem *node = no.ok() ? nodeAt(no.index) : nullptr;
    if (!node) {
        // Dj_No.txt that cannot be read shows its own error; an index with no node in the tree is
        // reported with its number.
        prompter_.message(no.ok() ? QStringLiteral("danju/Dj_No.txt 中的票据编号 %1 不存在").arg(no.index)
                                  : no.error);
        return false;
    }
    // The node is made current before loading, so searchLink sees a bill node selected.
    TreeView1->setCurrentItem(node);
    TreeView1Click(node);
    return true;
}

// Unlike a tree click, this rereads the current template even when it is already loaded, and it
// leaves the currency box and status bar as they are.
bool Tmain::reloadTemplate()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!isBillNode(item))
        return false;
    if (!Read_Danju_CanShu(item))
        return false;
    Read_TuPiao_Name(item);
    Create_Edit_Label();
    openTemplateData(item);
    showNewBill();
    return true;
}

void Tmain::Create_Edit_Label()
{
    canvas_->Create_Edit_Label(record_);
}

void Tmain::chooseBackgroundPicture()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    if (!isBillNode(item)) {
        prompter_.message(QStringLiteral("单据类型不能增加背景图片！"));
        return;
    }
    const QString folder = catalogue::bankFolder(appDir_, item->parent()->text(0));
    // Only the bank folder itself is created, not any missing parent folder.
    if (!QDir().exists(folder) && !QDir().mkdir(folder)) {
        prompter_.message(QStringLiteral("无法建立文件夹 %1").arg(folder));
        return;
    }
    const QString chosen = prompter_.openFileName(QStringLiteral("请选择一个jpg图片文件"),
                                                  QStringLiteral("图片文件(*.jpg)"), folder);
    // An empty name means the file dialog was cancelled.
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
    if (!copyOver(chosen, templatePath(item, ".jpg")))
        return;
    QString record = chosen;
    // A .dat file beside the chosen picture, with the same base name and a .jpg suffix in any
    // case, becomes the template's record. When the name does not end in .jpg, the replace leaves
    // it unchanged and no record is copied.
    record.replace(QRegularExpression(QStringLiteral("\\.jpg$"), QRegularExpression::CaseInsensitiveOption), ".dat");
    if (record != chosen && QFile::exists(record) && !copyOver(record, templatePath(item, ".dat")))
        return;
    // Only the picture is read again here; a copied record takes effect at the next load.
    Read_TuPiao_Name(item);
}

void Tmain::addNewBillType()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    // The new type gets no files. Under a bill node it goes last in the same bank; under a bank
    // node it goes first.
    auto *node = new QTreeWidgetItem({QStringLiteral("新单据")});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (isBillNode(item))
        item->parent()->addChild(node);
    else
        item->insertChild(0, node);
}
