#pragma once
#include "common/AppDir.h"

#include <QDialog>

class Prompter;
class QListWidget;
class QPlainTextEdit;

namespace render {
struct CapitalDateTables;
}

// "年月日定义": edits the capital date tables. Choosing "年", "月" or "日"
// shows that table's file; "保存" writes the text back to the chosen file,
// one entry per line; "返回" closes.
class DateTablesDialog : public QDialog {
    Q_OBJECT
public:
    DateTablesDialog(const AppDir &appDir, Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *kinds() const { return kinds_; }
    QPlainTextEdit *text() const { return text_; }

    // The chosen table's file is shown; a file that cannot be read is
    // reported and shows nothing.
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
