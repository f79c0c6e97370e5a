#pragma once
#include "common/Prompter.h"

#include <QFont>
#include <QStringList>
#include <deque>
#include <functional>

// Answers every modal request from a script and records what was shown, so a
// test can drive a whole flow without anything blocking.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind; // "notice", "ask", "message", "error", "open", "save", "font", "printer", "dialog"
        QString text; // the text, title, or the dialog's object name
    };

    void notice(const QString &text) override;
    bool ask(const QString &text) override;
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool setupPrinter(QPrinter &printer) override;
    int exec(QDialog &dialog) override;

    // Answers, taken in order; when a queue is empty the request is cancelled
    // ("否", no file, no font, dialog rejected).
    std::deque<bool> answers;
    std::deque<QString> fileNames;
    std::deque<std::optional<QFont>> fonts;
    std::deque<std::function<int(QDialog &)>> dialogs;
    bool printerAccepted = false;
    // The operator's hand in the printer dialog: sees the printer as the
    // dialog opens on it and may change it, before printerAccepted answers.
    std::function<void(QPrinter &)> printerDialog;
    // Runs while a notice is shown, as if the operator did something else
    // meanwhile (another desk working on).
    std::function<void(const QString &)> whileNoticeShown;

    std::vector<Shown> shown;
    // The folders the file choosers were opened in, in order.
    QStringList chooserFolders;
    // The texts shown of one kind, in order.
    QStringList texts(const QString &kind) const;
    // Every text shown of any kind, in order.
    QStringList all() const;
};
