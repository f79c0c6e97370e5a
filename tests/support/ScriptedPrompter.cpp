/*
 * Test double of the Prompter. Each request first appends its kind and text to shown, then takes
 * its answer from the front of the matching queue, or cancels when that queue is empty. texts and
 * all read shown back in order, so a test can check both what was asked and in what sequence.
 */
#include "support/ScriptedPrompter.h"

#include <QDialog>

void ScriptedPrompter::notice(const QString &text)
{
    shown.push_back({"notice", text});
    // The hook runs after the notice is recorded, so anything it causes to be shown follows this
    // notice in shown.
    if (whileNoticeShown)
        whileNoticeShown(text);
}
void ScriptedPrompter::message(const QString &text) { shown.push_back({"message", text}); }
void ScriptedPrompter::error(const QString &text) { shown.push_back({"error", text}); }

bool ScriptedPrompter::ask(const QString &text)
{
    shown.push_back({"ask", text});
    if (answers.empty())
        return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

static QString takeName(std::deque<QString> &names)
{
    if (names.empty())
        return {};
    QString n = names.front();
    names.pop_front();
    return n;
}

// The filter is ignored. Open and save choosers both take from the one fileNames queue, so its
// answers are used in call order whatever the chooser.
QString ScriptedPrompter::openFileName(const QString &title, const QString &, const QString &folder)
{
    shown.push_back({"open", title});
    chooserFolders << folder;
    return takeName(fileNames);
}

QString ScriptedPrompter::saveFileName(const QString &title, const QString &, const QString &folder)
{
    shown.push_back({"save", title});
    chooserFolders << folder;
    return takeName(fileNames);
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont &)
{
    shown.push_back({"font", {}});
    if (fonts.empty())
        return std::nullopt;
    auto f = fonts.front();
    fonts.pop_front();
    return f;
}

bool ScriptedPrompter::setupPrinter(QPrinter &printer)
{
    shown.push_back({"printer", {}});
    if (printerDialog)
        printerDialog(printer);
    return printerAccepted;
}

int ScriptedPrompter::exec(QDialog &dialog)
{
    shown.push_back({"dialog", dialog.objectName()});
    if (dialogs.empty())
        return QDialog::Rejected;
    auto handler = dialogs.front();
    dialogs.pop_front();
    return handler(dialog);
}

QStringList ScriptedPrompter::texts(const QString &kind) const
{
    QStringList out;
    for (const auto &s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

QStringList ScriptedPrompter::all() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}
