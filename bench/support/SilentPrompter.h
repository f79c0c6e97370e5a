#pragma once
#include "common/Prompter.h"

#include <QFont>

// Answers every modal request at once so a benchmark never waits: questions
// get the answer given, choosers and dialogs are cancelled.
class SilentPrompter : public Prompter {
public:
    explicit SilentPrompter(bool answer = true) : answer_(answer) {}
    void notice(const QString &) override {}
    bool ask(const QString &) override { return answer_; }
    void message(const QString &) override {}
    void error(const QString &) override {}
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &) override { return std::nullopt; }
    bool setupPrinter(QPrinter &) override { return false; }
    int exec(QDialog &) override { return 0; }

private:
    bool answer_;
};
