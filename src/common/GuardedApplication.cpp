/*
 * Catches any exception that leaves event delivery and, once a prompter is set, reports it and
 * treats the event as unhandled.
 */
#include "common/GuardedApplication.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    if (!prompter_)
        return QApplication::notify(receiver, event);
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        text = failureText();
    }
    // An empty failureText() shows nothing.
    if (!text.isEmpty())
        prompter_->error(text);
    return false;
}
