#pragma once
#include <QString>
#include <optional>

class QDialog;
class QFont;
class QPrinter;
class QWidget;

// The one way to anything modal: the notice and question windows, the standard
// message box and error report, file and font choosers, the printer dialog and
// the program's own dialogs. The program installs the widget-backed one; tests
// install one that answers from a script and records every text shown.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Notice window "软件提示" (red text, one button "确定").
    virtual void notice(const QString &text) = 0;
    // Question window "提示窗口" with "是" and "否": true for "是"; closing it any
    // other way answers "否".
    virtual bool ask(const QString &text) = 0;
    // Standard message box: the text and an OK button.
    virtual void message(const QString &text) = 0;
    // Standard error report: a command ended by an error nothing caught.
    virtual void error(const QString &text) = 0;

    // File choosers; an empty result means the user cancelled.
    virtual QString openFileName(const QString &title, const QString &filter,
                                 const QString &folder) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &folder) = 0;
    // Font chooser; nothing when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;
    // Printer set-up dialog; false when cancelled.
    virtual bool setupPrinter(QPrinter &printer) = 0;
    // Shows one of the program's own dialogs modally and returns its result
    // (QDialog::Accepted or Rejected).
    virtual int exec(QDialog &dialog) = 0;
};
