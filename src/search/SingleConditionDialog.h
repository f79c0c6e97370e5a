#pragma once
#include "search/SearchRun.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Prompter;
class OfficeData;

// "单条件查询": the print records of the selected bill type whose chosen field
// contains a text, newest first, with their amount total in the main window's
// status bar. "查询" or Enter in the value edit runs it.
class SingleConditionDialog : public QDialog {
    Q_OBJECT
public:
    SingleConditionDialog(OfficeData &data, Prompter &prompter, search::SearchLink link, QWidget *parent = nullptr);

    QComboBox *fieldBox() const { return fieldBox_; }
    QLineEdit *valueEdit() const { return valueEdit_; }

    // "查询".
    void runQuery();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OfficeData &data_;
    Prompter &prompter_;
    search::SearchLink link_;
    QComboBox *fieldBox_ = nullptr;
    QLineEdit *valueEdit_ = nullptr;
    QCheckBox *showList_ = nullptr;
};
