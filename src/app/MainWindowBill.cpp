// The bill of the main window: binding to the print records, moving items, the
// size strip, the save command, printing and the data page.
#include "app/AccountCommands.h"
#include "common/RunCommand.h"
#include "app/PanelStatusBar.h"
#include "app/MainWindow.h"
#include "app/Widgets.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "editor/ItemMover.h"
#include "editor/SizeStrip.h"
#include "filling/AccountRules.h"
#include "filling/BillBinding.h"
#include "filling/BillBoxes.h"
#include "print/BillContent.h"
#include "print/PdfArchive.h"
#include "print/PrintCommands.h"
#include "print/PrintPreviewWindow.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"
#include "views/DatasetNavigator.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"
#include "store/PrintHistory.h"
#include "templates/Catalogue.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

void MainWindow::buildBillTools()
{
    BillWindowLink link;
    link.billDate = [this] { return QDate(yearBox->value(), monthBox->value(), dayBox->value()); };
    // Whoever sets the date here fills the date items itself, for its own
    // event (a new bill, an account): the boxes say nothing of it.
    link.setBillDate = [this](const QDate &d) {
        const QSignalBlocker year(yearBox), month(monthBox), day(dayBox);
        yearBox->setValue(d.year());
        monthBox->setValue(d.month());
        dayBox->setValue(d.day());
    };
    link.sealPosition = [this] { return sealPositionBox->currentIndex(); };
    link.currencyText = [this] { return currencyBox->currentText(); };
    link.currencyItems = [this] {
        QStringList items;
        for (int i = 0; i < currencyBox->count(); ++i)
            items << currencyBox->itemText(i);
        return items;
    };
    link.billTypeName = [this] { return currentBillName_; };
    link.templateFile = [this] { return currentDatPath_; };
    binding_ = new BillBinding(*canvas_, data_, record_, prompter_, dateTables_, link, this);

    mover_ = new ItemMover(*canvas_, record_, billPanel, prompter_,
                           [this](const QString &text) { statusPanels_->setPanelText(1, text); }, this);
    mover_->bindModeButtons(lockMoveButton, unlockMoveButton);

    recordGrid->setDataset(data_.printRecords, prompter_);
    recordNavigator->setDataset(data_.printRecords, prompter_);
    toolBarNavigator->setDataset(data_.printRecords, prompter_);
    attachedRowGrid->setDataset(data_.attachedRows, prompter_);
    attachedRowNavigator->setDataset(data_.attachedRows, prompter_);
    // The positions follow every change of the lists, not only their scrolls:
    // an empty list never scrolls, and a bill written back does not either.
    auto follow = [this](store::Dataset &ds, const std::function<void(const QString &)> &show) {
        auto update = [&ds, show] { show(store::positionText(ds)); };
        connect(&ds, &store::Dataset::reset, this, update);
        connect(&ds, &store::Dataset::rowInserted, this, update);
        connect(&ds, &store::Dataset::rowRemoved, this, update);
        connect(&ds, &store::Dataset::currentChanged, this, update);
        connect(&ds, &store::Dataset::stateChanged, this, update);
    };
    follow(data_.printRecords, [this](const QString &text) { statusPanels_->setPanelText(3, text); });
    follow(data_.attachedRows, [this](const QString &text) { attachedRowPosition->setText(text); });
    recordGrid->datasetModel()->setDecimals(QStringLiteral("金额"), 2);
    connectBillCommands();
}

QPrinter &MainWindow::printer() const
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void MainWindow::connectBillCommands()
{
    // The buttons and boxes of the window run in the one guard, as the menu commands do.
    auto guard = [this](auto fn) { return guarded(prompter_, std::move(fn)); };
    connect(newBillButton, &QToolButton::clicked, this, guard([this] { binding_->newBillClicked(); }));
    for (QAbstractButton *save :
        {static_cast<QAbstractButton *>(saveTemplateButton), static_cast<QAbstractButton *>(saveButton)})
        connect(save, &QAbstractButton::clicked, this, guard([this] { saveTemplate(); }));
    for (QAbstractButton *print :
        {static_cast<QAbstractButton *>(printBillButton), static_cast<QAbstractButton *>(printButton)})
        connect(print, &QAbstractButton::clicked, this, guard([this] { printCurrentBill(); }));
    connect(previewButton, &QToolButton::clicked, this, guard([this] { printPreview(); }));
    onCommand(QStringLiteral("打印当前单据"), [this] { printCurrentBill(); });
    onCommand(QStringLiteral("打印全部"), [this] { printAll(); });
    onCommand(QStringLiteral("打印预览"), [this] { printPreview(); });
    onCommand(QStringLiteral("打印校准页"), [this] { printCalibrationPage(); });
    onCommand(QStringLiteral("打印票据登记簿"), [this] { printBillRegister(); });
    onToggle(QStringLiteral("打印时保存PDF副本"), [this](bool on) {
        if (currentDatPath_.isEmpty())
            return;
        if (auto error = archive::setOn(currentDatPath_, on))
            prompter_.message(*error);
    });
    connect(viewPdfCopyButton, &QPushButton::clicked, this, guard([this] { openPdfCopy(); }));

    // Only the operator's own choices count: loading a template sets these boxes too.
    connect(sealPositionBox, &QComboBox::activated, this, guard([this] { binding_->sealPositionChanged(); }));
    connect(currencyBox, &QComboBox::activated, this, guard([this] { binding_->currencyChanged(); }));

    const std::pair<UpDownSpinBox *, render::DateEvent> dateSpinners[] = {
        {yearBox, render::DateEvent::YearClick},
        {monthBox, render::DateEvent::MonthClick},
        {dayBox, render::DateEvent::DayClick}};
    // The date items follow the boxes however their value changes: arrows,
    // wheel, keys, or digits typed (each keystroke that makes a value).
    for (const auto &[spinner, event] : dateSpinners)
        connect(spinner, &QSpinBox::valueChanged, this, guard([this, event = event] {
            for (const QString &error : filling::showDateItems(*canvas_, yearBox->value(), monthBox->value(),
                                                                dayBox->value(), event, dateTables_))
                prompter_.message(error);
        }));

    auto paperApplied = [this](bool width, const sizestrip::PaperSize &size) {
        if (!size.ok) {
            prompter_.notice(size.error);
            return;
        }
        (width ? paperWidthBox : paperHeightBox)->setValue(size.position);
        if (width)
            billPanel->resize(size.panelPixels, billPanel->height());
        else
            billPanel->resize(billPanel->width(), size.panelPixels);
    };
    connect(paperWidthBox, &UpDownSpinBox::stepped, this,
        guard([this, paperApplied](int v) { paperApplied(true, sizestrip::applyPaperWidth(record_, v)); }));
    connect(paperHeightBox, &UpDownSpinBox::stepped, this,
        guard([this, paperApplied](int v) { paperApplied(false, sizestrip::applyPaperHeight(record_, v)); }));
    connect(paperWidthBox, &UpDownSpinBox::entered, this, guard([this, paperApplied](const QString &text) {
        paperApplied(true, sizestrip::applyPaperWidthText(record_, text));
    }));
    connect(paperHeightBox, &UpDownSpinBox::entered, this, guard([this, paperApplied](const QString &text) {
        paperApplied(false, sizestrip::applyPaperHeightText(record_, text));
    }));
    connect(horizontalFeedButton, &QRadioButton::clicked, this,
        guard([this] { sizestrip::setFeedDirection(record_, true); }));
    connect(verticalFeedButton, &QRadioButton::clicked, this,
        guard([this] { sizestrip::setFeedDirection(record_, false); }));
    connectAccountCommands(*this, prompter_);
}

void MainWindow::showNewBill()
{
    runCommand(prompter_, [this] {
        binding_->startNewBill();
        binding_->sealPositionChanged();
    });
    showVoidMark();
}

BillContent MainWindow::billContent() const
{
    BillContent bill;
    for (ItemGroup g : AllItemGroups)
        for (const ItemEdit *e : canvas_->editors(g))
            bill.items(g).append(BillItem{e->text(), e->isVisibleTo(billPanel), e->geometry(), e->font(),
                                          record_.name(g, e->index())});
    return bill;
}

// The catalogue as the tree shows it now, renamed and added nodes included.
static catalogue::Tree treeAsShown(const QTreeWidget &tree)
{
    catalogue::Tree shown;
    for (int b = 0; b < tree.topLevelItemCount(); ++b) {
        const QTreeWidgetItem *bank = tree.topLevelItem(b);
        catalogue::Bank entry{bank->text(0), {}};
        for (int c = 0; c < bank->childCount(); ++c)
            entry.bills << bank->child(c)->text(0);
        shown << entry;
    }
    return shown;
}

bool MainWindow::saveTemplate()
{
    if (!loadedNode_)
        return false;
    sizestrip::copyMargins(record_, leftOffsetBox->value(), topOffsetBox->value());
    if (auto error = saveTemplateRecord(templatePath(loadedNode_, ".dat"), record_)) {
        prompter_.message(*error);
        return false;
    }
    if (auto error = catalogue::writeTemplateList(appDir_, treeAsShown(*templateTree))) {
        prompter_.message(*error);
        return false;
    }
    // A voided bill's record stays as it was voided: unchanged, it is left
    // alone; changed, the clerk is told why it is not stored.
    if (!canvas_->namesShown() && shownRecordVoided()) {
        if (!binding_->billTyped())
            return true;
        prompter_.notice(store::history::voidedNotice(data_.printRecords, QStringLiteral("不能修改")));
        return false;
    }
    if (!canvas_->namesShown() && !runCommand(prompter_, [this] { binding_->writeBillToRecord(); }))
        return false;
    // Item names on the bill are no accounts.
    if (canvas_->namesShown())
        return true;
    return runCommand(prompter_, [this] { accounts::addAccountsFromBill(data_, *canvas_, record_); });
}

bool MainWindow::billReadyToPrint()
{
    // Item names are shown to set the template up; they are no bill.
    if (canvas_->namesShown()) {
        prompter_.notice(QStringLiteral("票据上显示的是项目名称，不能打印。请先选择一张票据或按“新票据”。"));
        return false;
    }
    if (shownRecordVoided()) {
        prompter_.notice(store::history::voidedNotice(data_.printRecords, QStringLiteral("不能打印")));
        return false;
    }
    binding_->checkAmounts();
    // Records a failed search left closed open again once the database is
    // back; a bill not new cannot be matched to its record then, and says so.
    try {
        binding_->reopenRecords();
    } catch (const store::DatabaseError &) {
    }
    if (data_.printRecords.isOpen())
        return true;
    const QString why = data_.database.isOpen() ? QStringLiteral("这种票据的打印记录未能打开")
                                                      : QStringLiteral("数据库未能连接");
    return prompter_.ask(QStringLiteral("%1，这张票据打印后不能保存为打印记录。仍然打印吗？").arg(why));
}

void MainWindow::printCurrentBill()
{
    if (currentDatPath_.isEmpty())
        return;
    // The paper is printed by now: a record that cannot be written says so.
    auto writeBack = [this] {
        const QString lost = QStringLiteral("票据已打印，但未能保存为打印记录");
        // Records that would not open: the operator agreed to print without one.
        if (!data_.printRecords.isOpen())
            return;
        try {
            binding_->writeBillToRecord([this](store::Dataset &ds) { data_.stampPrinted(ds); });
        } catch (const CommandError &e) {
            throw CommandError(lost + QStringLiteral("：") + e.text());
        } catch (const store::Abort &) {
            prompter_.notice(lost + QStringLiteral("。"));
            throw;
        }
    };
    runCommand(prompter_, [this, &writeBack] {
        if (!billReadyToPrint())
            return;
        const BillContent bill = billContent();
        // The copy is made once the record holds the bill's serial.
        if (!::printCurrentBill(printer(), record_, leftOffsetBox->value(), topOffsetBox->value(), bill, prompter_,
                                writeBack, [this](const DrawList &printed) { keepPdfCopy(printed); }))
            return;
        binding_->state().newBill = false;
        // The pickers offer whom the office pays and for whom, as after saving.
        accounts::addAccountsFromBill(data_, *canvas_, record_);
    });
}

void MainWindow::printAll()
{
    if (currentDatPath_.isEmpty())
        return;
    // The bill now shown is stored first (opening the records again when a
    // failed search left them closed); if it cannot be, printing the
    // records would refill the bill and lose what was typed.
    if (!saveTemplate())
        return;
    runCommand(prompter_, [this] {
        store::Dataset &records = data_.printRecords;
        // Voided bills are not printed again.
        std::vector<int> printable;
        for (int row = 0; row < records.recordCount(); ++row)
            if (!store::history::isVoidedAt(records, row))
                printable.push_back(row);
        if (records.recordCount() > 0 && printable.empty()) {
            prompter_.notice(QStringLiteral("列出的票据都已作废，没有可打印的票据。"));
            return;
        }
        // Every bill from its own record: moving to the record already current
        // does not fill the bill, which may still show item names.
        auto billAt = [this, &records, &printable](int i) {
            records.moveTo(printable[size_t(i)] + 1);
            binding_->fillBillFromRecord();
            binding_->checkAmounts();
            return billContent();
        };
        // Each bill's record is current right after it printed, and is
        // marked printed at once: the next bill's record is another.
        auto printed = [this, &records](int, const DrawList &list) {
            records.edit();
            try {
                data_.stampPrinted(records);
                records.post();
            } catch (...) {
                if (records.state() != store::Dataset::State::Browse)
                    records.cancel();
                throw;
            }
            keepPdfCopy(list);
        };
        if (::printAllRecords(printer(), record_, leftOffsetBox->value(), topOffsetBox->value(), prompter_,
                              int(printable.size()), billAt, [this] { binding_->writeBillToRecord(); }, printed))
            binding_->state().newBill = false;
    });
}

void MainWindow::printCalibrationPage()
{
    if (currentDatPath_.isEmpty())
        return;
    runCommand(prompter_, [this] {
        QPrinter &device = printer();
        if (!::printCalibration(device, record_, leftOffsetBox->value(), topOffsetBox->value(), billContent(),
                                prompter_))
            return;
        // The page goes to paper with no window of its own: the bar says where it went.
        const QString file = device.outputFileName();
        QString where = device.printerName();
        if (!file.isEmpty())
            where = (where.isEmpty() ? QString() : where + QLatin1Char(' '))
                    + QStringLiteral("（文件 %1）").arg(QDir::toNativeSeparators(file));
        statusPanels_->setPanelText(1, QStringLiteral("校准页已送往打印机 %1").arg(where));
    });
}

void MainWindow::keepPdfCopy(const DrawList &printed)
{
    store::Dataset &records = data_.printRecords;
    if (currentDatPath_.isEmpty() || !archive::isOn(currentDatPath_) || !records.isOpen() || records.isEmpty())
        return;
    const QString serial = records.text(QStringLiteral("打印序号"));
    const QString path = archive::copyPath(appDir_, serial);
    if (path.isEmpty()) {
        prompter_.message(QStringLiteral("打印序号“%1”不能作为PDF副本的文件名，副本未保存。").arg(serial));
        return;
    }
    if (auto error = archive::writeCopy(path, printer(), printed))
        prompter_.message(*error);
}

void MainWindow::openPdfCopy()
{
    store::Dataset &records = data_.printRecords;
    const QString path = records.isOpen() && !records.isEmpty()
                             ? archive::copyPath(appDir_, records.text(QStringLiteral("打印序号")))
                             : QString();
    if (path.isEmpty() || !QFile::exists(path)) {
        prompter_.notice(QStringLiteral("这张票据没有PDF副本。"));
        return;
    }
    // Without a PDF viewer the system opens nothing and says nothing: the
    // clerk at least learns where the copy lies.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        prompter_.message(QStringLiteral("没有找到能打开PDF文件的程序。这张票据的PDF副本在：\n%1")
                              .arg(QDir::toNativeSeparators(path)));
}

void MainWindow::printPreview()
{
    if (currentDatPath_.isEmpty())
        return;
    sizestrip::copyMargins(record_, leftOffsetBox->value(), topOffsetBox->value());
    PrintPreviewWindow preview(record_, billContent(), appDir_, prompter_, this);
    preview.marginsChanged = [this](int left, int top) {
        leftOffsetBox->setValue(left);
        topOffsetBox->setValue(top);
    };
    preview.autoSetPrinterChanged = [this](bool on) {
        command(QStringLiteral("自动设置打印机"))->setChecked(on);
        horizontalFeedButton->setEnabled(on);
        verticalFeedButton->setEnabled(on);
    };
    preview.feedDirectionChanged
        = [this](int feed) { (feed == 1 ? horizontalFeedButton : verticalFeedButton)->setChecked(true); };
    preview.printRequested = [this, &preview] {
        printCurrentBill();
        preview.setBill(billContent());
    };
    prompter_.exec(preview);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (binding_ && binding_->billTyped() && !prompter_.ask(QStringLiteral("当前票据尚未保存，确定退出吗？"))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
