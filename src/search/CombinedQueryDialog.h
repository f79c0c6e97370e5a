#pragma once
#include "search/SearchRun.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class Prompter;
class OfficeData;

// "综合查询窗口": up to five conditions on the print records of the selected
// bill type, each joined to those before it by 同时满足 or 一个满足. "查询"
// lists the matching records in the main window, shows their number here and
// their amount total in the main window's status bar; the dialog stays open
// for further queries.
class CombinedQueryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 5;

    CombinedQueryDialog(OfficeData &data, Prompter &prompter, search::SearchLink link, QWidget *parent = nullptr);

    // Row i from 0; relation boxes exist for rows 1..4 only.
    QComboBox *fieldBox(int i) const { return fields_[size_t(i)]; }
    QComboBox *operatorBox(int i) const { return operators_[size_t(i)]; }
    QLineEdit *valueEdit(int i) const { return values_[size_t(i)]; }
    QComboBox *relationBox(int i) const { return relations_[size_t(i)]; }
    QLineEdit *countEdit() const { return count_; }

    // "查询".
    void runQuery();
    // The rows as the operator set them.
    std::vector<search::ConditionRow> rows() const;

private:
    void createConditionRows();
    void fillConditionLists();

    OfficeData &data_;
    Prompter &prompter_;
    search::SearchLink link_;
    std::array<QComboBox *, RowCount> fields_{}, operators_{}, relations_{};
    std::array<QLineEdit *, RowCount> values_{};
    QLineEdit *count_ = nullptr;
    QCheckBox *showList_ = nullptr;
};
