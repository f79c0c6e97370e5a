// Spoiled bills: "作废票据" and "作废并重打" on the data page, and how a voided
// bill shows in the record grid and on the bill.
#include "app/MainWindow.h"
#include "app/VoidReasonDialog.h"
#include "app/Widgets.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "filling/BillBinding.h"
#include "store/OfficeData.h"
#include "store/PrintHistory.h"
#include "views/DatasetGrid.h"
#include "views/DatasetModel.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>

namespace history = store::history;

void MainWindow::connectVoidCommands()
{
    onCommand(QStringLiteral("作废票据"), [this] { voidShownRecord(false); });
    onCommand(QStringLiteral("作废并重打"), [this] { voidShownRecord(true); });

    recordGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(recordGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The commands act on the row clicked, as a left click would choose it.
        const QModelIndex clicked = recordGrid->indexAt(pos);
        if (clicked.isValid() && clicked.row() != data_.printRecords.currentIndex()
            && !runCommand(prompter_, [this, &clicked] { data_.printRecords.moveTo(clicked.row() + 1); }))
            return;
        QMenu menu(this);
        menu.addAction(command(QStringLiteral("作废票据")));
        menu.addAction(command(QStringLiteral("作废并重打")));
        menu.exec(recordGrid->viewport()->mapToGlobal(pos));
    });
    recordGrid->datasetModel()->setStruckOutBy(history::VoidField);
    for (const QString &field : {history::VoidField, history::VoidedAtField, history::VoidReasonField,
                                 history::VoidOperatorField, history::OperatorField, history::PrintedAtField,
                                 history::PrintCountField})
        recordGrid->datasetModel()->setReadOnly(field);

    // Beside the date range, whose list it changes at once.
    hideVoidedBox_ = new QCheckBox(QStringLiteral("隐藏作废票据"), toDayBox->parentWidget());
    hideVoidedBox_->setObjectName(QStringLiteral("hideVoidedBox"));
    if (auto *page = qobject_cast<QBoxLayout *>(toDayBox->parentWidget()->layout()))
        for (int i = 0; i < page->count(); ++i)
            if (auto *row = qobject_cast<QBoxLayout *>(page->itemAt(i)->layout()); row && row->indexOf(toDayBox) >= 0)
                row->insertWidget(row->indexOf(toDayBox) + 1, hideVoidedBox_);
    connect(hideVoidedBox_, &QCheckBox::toggled, this, guarded(prompter_, [this] { runDateRange(); }));

    // Over the scroll area, not the bill: it stays in view however the bill is scrolled.
    voidMark_ = new QLabel(QStringLiteral("已作废"), billScroll);
    voidMark_->setObjectName(QStringLiteral("voidMark"));
    voidMark_->setStyleSheet(QStringLiteral(
        "color: #c00000; background: rgba(255, 255, 255, 200); border: 3px solid #c00000; "
        "font-size: 28px; font-weight: bold; padding: 2px 12px;"));
    voidMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    voidMark_->adjustSize();
    voidMark_->move(12, 12);
    voidMark_->hide();

    // After every fill of the bill from a record, and whenever the records change.
    auto fill = data_.mainWindow.fillBill;
    data_.mainWindow.fillBill = [this, fill] {
        struct Mark {
            MainWindow *w;
            ~Mark() { w->showVoidMark(); }
        } mark{this};
        if (fill)
            fill();
    };
    store::Dataset &records = data_.printRecords;
    connect(&records, &store::Dataset::reset, this, [this] { showVoidMark(); });
    connect(&records, &store::Dataset::stateChanged, this, [this] { showVoidMark(); });
    connect(&records, &store::Dataset::currentChanged, this, [this] { showVoidMark(); });
    connect(&records, &store::Dataset::rowChanged, this, [this] { showVoidMark(); });
    connect(newBillButton, &QToolButton::clicked, this, [this] { showVoidMark(); });
}

bool MainWindow::shownRecordVoided() const
{
    return binding_ && !binding_->state().newBill && history::isVoided(data_.printRecords);
}

void MainWindow::showVoidMark()
{
    if (!voidMark_)
        return;
    bool voided = false;
    // Asked while the records may be unreadable (the database gone): no mark then.
    try {
        voided = shownRecordVoided();
    } catch (...) {
    }
    voidMark_->setVisible(voided);
    if (voided)
        voidMark_->raise();
}

void MainWindow::voidShownRecord(bool startAgain)
{
    store::Dataset &records = data_.printRecords;
    if (!records.isOpen() || records.isEmpty()) {
        prompter_.notice(QStringLiteral("没有可作废的打印记录。"));
        return;
    }
    // The record voided is the one the list stands on. A new bill typed on
    // screen is no record: it is not dropped for one the clerk cannot see.
    if (binding_->state().newBill) {
        if (binding_->billTyped()) {
            prompter_.notice(QStringLiteral("当前是尚未保存的新票据。请先保存它，或在打印数据列表中选择要作废的票据。"));
            return;
        }
        binding_->fillBillFromRecord();
    }
    // Changes the grid holds for the record are its own, stored first.
    if (records.state() != store::Dataset::State::Browse)
        records.post();
    if (history::isVoided(records)) {
        prompter_.notice(history::voidedNotice(records, QStringLiteral("不能再次作废")));
        return;
    }
    const QString serial = records.text(QStringLiteral("打印序号"));
    VoidReasonDialog dialog(serial, this);
    if (prompter_.exec(dialog) != QDialog::Accepted)
        return;
    const QString reason = dialog.reason();
    if (reason.isEmpty()) {
        prompter_.notice(QStringLiteral("请填写作废原因。"));
        return;
    }
    const QString question = startAgain
        ? QStringLiteral("作废打印序号为%1的票据（%2），并用它的内容填开一张新票据？").arg(serial, reason)
        : QStringLiteral("作废打印序号为%1的票据（%2）？作废后不能再打印或修改，打印序号保留。").arg(serial, reason);
    if (!prompter_.ask(question))
        return;
    data_.voidCurrentRecord(reason);
    if (!startAgain) {
        showVoidMark();
        return;
    }
    // The same bill again, dated as the voided one, saved or printed as a new
    // record with a serial of its own.
    const QDate date = QDate::fromString(records.text(QStringLiteral("年月日")), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        const QSignalBlocker year(yearBox), month(monthBox), day(dayBox);
        yearBox->setValue(date.year());
        monthBox->setValue(date.month());
        dayBox->setValue(date.day());
    }
    binding_->state().newBill = true;
    binding_->countBillAsTyped();
    showVoidMark();
}
