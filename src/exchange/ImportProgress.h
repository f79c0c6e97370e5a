#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace exchange {

// The progress window of a long run of rows (import or export) with its
// cancel button. It is shown only for more than a few hundred rows and never
// waits for the operator: events are let through now and then while the rows
// go on, so the cancel button can be pressed.
class RowProgress {
public:
    // Rows from which the window is shown.
    static constexpr int ShownFrom = 300;

    RowProgress(QWidget *parent, const QString &objectName, const QString &label, int total);
    ~RowProgress();
    RowProgress(const RowProgress &) = delete;
    RowProgress &operator=(const RowProgress &) = delete;

    // After each row: false once the operator has cancelled.
    bool step(int done);
    // True when a short moment has passed since the last true answer: for
    // what is redrawn as the rows go (the status-bar text).
    bool timeToShow();

private:
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer sinceEvents_;
    QElapsedTimer sinceShown_;
};

} // namespace exchange
