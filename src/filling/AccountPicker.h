#pragma once
#include "common/AppDir.h"
#include "filling/AccountRules.h"

#include <QDialog>
#include <functional>

class BillBinding;
class BillCanvas;
class Prompter;
class QComboBox;
class QLineEdit;
class OfficeData;
namespace store {
class Dataset;
}
namespace views {
class DatasetGrid;
class DatasetNavigator;
}

// The account pickers: the payee picker "收款人帐户信息选择" (PayeePicker) over
// payeeAccounts and the remitter picker "选择汇款人账号资料" (RemitterPicker) over
// remitterAccounts. Each lists the accounts in an editable grid, searches any column
// for a text, keeps its last search column and its grid's columns in files,
// and answers with the account current when the operator chooses one.
class AccountPicker : public QDialog {
    Q_OBJECT
public:
    // choose runs on the chosen account (the dataset's current row) before
    // the picker closes; an error it raises is reported and the picker stays.
    AccountPicker(accounts::Side side, OfficeData &data, Prompter &prompter, const AppDir &appDir,
                  std::function<void()> choose, QWidget *parent = nullptr);

    store::Dataset &accounts() const { return ds_; }
    views::DatasetGrid *grid() const { return grid_; }
    QComboBox *searchColumn() const { return column_; }
    QLineEdit *searchText() const { return text_; }

    // The search button and Enter in the search text.
    void search();
    // A double-click in the grid: the current account is chosen (nothing is
    // when there is none) and the picker closes.
    void chooseCurrent();
    // "保存数据", "保存格式", "清除格式".
    void saveAccount();
    void saveLayout();
    void clearLayout();

private:
    void reopen(const accounts::SearchStatement &statement);
    void fillSearchColumns();

    accounts::Side side_;
    OfficeData &data_;
    store::Dataset &ds_;
    Prompter &prompter_;
    AppDir appDir_;
    std::function<void()> choose_;
    QString rememberedColumn_; // what the search-column file holds
    views::DatasetNavigator *navigator_;
    QComboBox *column_;
    QLineEdit *text_;
    views::DatasetGrid *grid_;
};

namespace accounts {

// Opens the payee picker; a chosen account fills the target: the current
// print record, the current attached row, or the bill's payee items (canvas
// and record needed then).
void selectPayee(OfficeData &data, Prompter &prompter, const AppDir &appDir, PayeeTarget target,
                 BillCanvas *canvas = nullptr, const TemplateRecord *record = nullptr, QWidget *parent = nullptr);
// Opens the remitter picker; a chosen account fills the bill's remitter items
// and dates the bill today.
void selectRemitter(OfficeData &data, Prompter &prompter, const AppDir &appDir, BillBinding &binding,
                    QWidget *parent = nullptr);

} // namespace accounts
