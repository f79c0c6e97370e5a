#pragma once
#include <QApplication>

class Prompter;

// The program's application object. The commands run in their own guard
// (common/RunCommand.h); this is the last line behind it: an exception that
// still reaches the event loop is shown in the standard error report and the
// loop goes on, the typed bill still on screen.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    // Where such failures are shown. Without one the exception goes on as in
    // a plain QApplication (the program ends): the tests want to see it.
    void setPrompter(Prompter *prompter) { prompter_ = prompter; }
    Prompter *prompter() const { return prompter_; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    Prompter *prompter_ = nullptr;
};
