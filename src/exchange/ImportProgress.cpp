#include "exchange/ImportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace exchange {

namespace {
// How often events are let through: often enough for the cancel button to
// answer at once, seldom enough to cost nothing beside the rows.
constexpr qint64 kEventsEveryMs = 40;
} // namespace

RowProgress::RowProgress(QWidget *parent, const QString &objectName, const QString &label, int total)
{
    sinceEvents_.start();
    sinceShown_.start();
    if (total <= ShownFrom)
        return;
    dialog_ = new QProgressDialog(label, QStringLiteral("取消"), 0, total, parent);
    dialog_->setObjectName(objectName);
    dialog_->setWindowTitle(QStringLiteral("提示"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setValue(0);
    dialog_->show();
    QCoreApplication::processEvents();
}

RowProgress::~RowProgress()
{
    delete dialog_.data();
}

bool RowProgress::step(int done)
{
    if (sinceEvents_.elapsed() < kEventsEveryMs)
        return !dialog_ || !dialog_->wasCanceled();
    sinceEvents_.restart();
    if (dialog_)
        dialog_->setValue(done);
    QCoreApplication::processEvents();
    return !dialog_ || !dialog_->wasCanceled();
}

bool RowProgress::timeToShow()
{
    if (sinceShown_.elapsed() < kEventsEveryMs)
        return false;
    sinceShown_.restart();
    return true;
}

} // namespace exchange
