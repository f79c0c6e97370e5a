#pragma once
#include "common/AppDir.h"

#include <QDialog>

class Prompter;
class QListWidget;
class QPlainTextEdit;

namespace render {
struct CapitalDateTables;
}

// "年月日定义": edits the capital date tables. Whichever way "年", "月" or "日"
// becomes the current row (a click, the arrow keys, focus), that table's file
// is shown; "保存" writes the text back to the current row's file, one entry
// per line; "返回" closes.
class DateTablesDialog : public QDialog {
    Q_OBJECT
public:
    DateTablesDialog(const AppDir &appDir, Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *kinds() const { return kinds_; }
    QPlainTextEdit *text() const { return text_; }

    // The current row's table file is shown; a file that cannot be read is
    // reported and shows nothing, as does no current row.
    void showChosenFile();
    // Writes the text to the chosen table's file, whole or not at all;
    // nothing happens when no table is chosen.
    void save();

private:
    AppDir appDir_;
    Prompter &prompter_;
    QListWidget *kinds_ = nullptr;
    QPlainTextEdit *text_ = nullptr;
};

// The menu command "年月日大写定义": shows the dialog, then reloads the three
// tables from their files, reporting each file that cannot be read (that
// table keeps what it had).
void showDateTablesDialog(Prompter &prompter, const AppDir &appDir, render::CapitalDateTables &tables);
