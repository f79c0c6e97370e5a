#pragma once
#include "common/AppDir.h"
#include "filling/AccountRules.h"

#include <QDialog>

class BoundEdits;
class Prompter;
class QLineEdit;
class OfficeData;
namespace store {
class Dataset;
}
namespace views {
class DatasetGrid;
class DatasetNavigator;
}

// The account editors: "收款人数据编辑录入" (PayeeAccountEditor) over the payee accounts
// and "汇款人帐户信息编辑" (RemitterAccountEditor) over the remitter accounts. The page
// "数据编辑" holds one labelled edit per column in a fixed form; the page
// "列表显示" a grid of every account with the layout of skr.dbg or hkr.dbg.
class AccountEditor : public QDialog {
    Q_OBJECT
public:
    AccountEditor(accounts::Side side, OfficeData &data, Prompter &prompter, const AppDir &appDir,
                  QWidget *parent = nullptr);

    store::Dataset &accounts() const { return ds_; }
    BoundEdits &edits() const { return *edits_; }
    views::DatasetGrid *grid() const { return grid_; }
    QLineEdit *position() const { return position_; }

    // "保存", "取消", "保存格式", "清除格式".
    void save();
    void cancelChanges();
    void saveLayout();
    void clearLayout();

private:
    void showPosition();

    accounts::Side side_;
    OfficeData &data_;
    store::Dataset &ds_;
    Prompter &prompter_;
    AppDir appDir_;
    QLineEdit *position_;
    views::DatasetNavigator *navigator_;
    views::DatasetGrid *grid_;
    BoundEdits *edits_;
};

namespace accounts {

// "收款人帐号资料": the payee accounts by name, then the editor.
void editPayees(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent = nullptr);
// "汇款人帐号资料": the editor over the remitter accounts as they are open.
void editRemitters(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent = nullptr);

} // namespace accounts
