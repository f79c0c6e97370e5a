#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class QComboBox;
class MainWindow;

// The main window's commands over accounts, the dictionary, print-item lists,
// entry dialogs and grid layouts, connected once the bill tools exist.
void connectAccountCommands(MainWindow &window, Prompter &prompter);

// Opening a template: the record grid takes the template's .dbg and the
// attached-row grid its .fb1, where they exist; an unreadable .dbg is
// replaced by an empty layout, an unreadable .fb1 just gives the default.
void applyTemplateLayouts(MainWindow &window, const QString &bank, const QString &bill);

// The currency box lists the dictionary's 币种 values; true when it shows
// another sign than before (the bill then has to follow it).
bool refillCurrencies(QComboBox &box, const QStringList &values);
