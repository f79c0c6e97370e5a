// What other desks do to the records of the template shown: while the clerk
// browses, the list, its position and count, the bill read from a record and
// the status bar's total follow within a second or two; while the clerk types
// a bill, edits a row or answers a dialog, they wait.
#include "app/MainWindow.h"
#include "app/PanelStatusBar.h"
#include "filling/BillBinding.h"
#include "search/SearchRun.h"
#include "store/OfficeData.h"
#include "store/PrintRecordNews.h"
#include "store/StoreError.h"
#include "views/DatasetGrid.h"

#include <QApplication>
#include <QTimer>

void MainWindow::followOtherDesks()
{
    recordNews_ = new store::PrintRecordNews(data_.database, this);
    connect(recordNews_, &store::PrintRecordNews::arrived, this, [this](const QStringList &news) {
        if (!loadedBill_.isEmpty() && store::PrintRecordNews::concerns(news, loadedBank_, loadedBill_))
            otherDesksChanged_ = true;
        showOtherDesksChanges();
    });
    // Changes held back while the clerk was busy are shown once the clerk is done.
    connect(clockTimer, &QTimer::timeout, this, [this] { showOtherDesksChanges(); });
    recordNews_->start();
}

bool MainWindow::browsingRecords() const
{
    using State = store::Dataset::State;
    const store::Dataset &records = data_.printRecords, &rows = data_.attachedRows;
    // A cell being typed into: its editor lies over the grid and has the focus.
    const QWidget *focus = QApplication::focusWidget();
    const bool cellTyped = focus && (recordGrid->viewport()->isAncestorOf(focus)
                                     || attachedRowGrid->viewport()->isAncestorOf(focus));
    return records.isOpen() && records.state() == State::Browse && rows.state() != State::Insert
        && rows.state() != State::Edit && !cellTyped && !data_.database.writing()
        && !QApplication::activeModalWidget() && !binding_->billTyped();
}

void MainWindow::showOtherDesksChanges()
{
    if (!otherDesksChanged_ || !browsingRecords())
        return;
    try {
        // Stays on the clerk's record; a record deleted meanwhile gives its
        // place to its neighbour.
        data_.printRecords.refresh();
        // A bill read from a record shows it as it is now; a new bill not
        // yet typed stays new.
        if (!binding_->state().newBill)
            binding_->fillBillFromRecord();
        // A total shown is the total of the records listed.
        if (!shownTotal_.isEmpty() && statusPanels_->panelText(1) == shownTotal_ && data_.totals.isOpen()) {
            data_.totals.refresh();
            shownTotal_ = search::totalText(data_.totals.isEmpty() ? 0 : data_.totals.asFloat(QStringLiteral("Total")));
            statusPanels_->setPanelText(1, shownTotal_);
        }
    } catch (const store::DatabaseError &) {
        // Said by the clerk's next command; tried again at the next tick.
        return;
    }
    otherDesksChanged_ = false;
}
