#pragma once
#include <QKeySequence>
#include <QString>
#include <vector>

// One menu command of the main window.
struct MenuCommand {
    QString menu;        // the menu's caption
    QString caption;     // the item's caption, also the action's object name
    QKeySequence shortcut;
    bool separatorAfter = false;
    bool checkable = false;
};

// Every menu command in menu order. Which of them work is the window's business:
// a command without a handler is shown disabled.
const std::vector<MenuCommand> &menuCommands();
