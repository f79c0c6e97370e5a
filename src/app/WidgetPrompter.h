/*
 * Declares the Prompter that answers every request with real Qt windows parented to the active
 * window; notice and ask build the program's own windows, centre them on the primary screen and
 * run them through exec.
 */
#pragma once
#include "common/Prompter.h"

class QWidget;

// The program's own answers to modal requests: real windows, centred on the screen.
class WidgetPrompter : public Prompter {
public:
    void notice(const QString &text) override;
    bool ask(const QString &text) override;
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool setupPrinter(QPrinter &printer) override;
    int exec(QDialog &dialog) override;
};
