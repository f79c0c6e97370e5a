#include "app/OperatorLogin.h"
#include "app/OperatorPasswords.h"
#include "store/TDataModule1.h"

namespace login {

namespace {

const QString kSelect = QStringLiteral("Select * from 用户权限管理");
const QString kName = QStringLiteral("操作员姓名");
const QString kPassword = QStringLiteral("密码");

void addDefaultOperator(store::Dataset &zh)
{
    zh.append();
    zh.setValue(kName, DefaultOperator);
    zh.setValue(kPassword, passwords::hash(DefaultPassword));
    for (const char *right : {"修改数据", "删除数据", "管理员权限", "汇总数据", "查询数据"})
        zh.setValue(QString::fromUtf8(right), true);
    zh.post();
}

} // namespace

bool test_YongHu_Mima(TDataModule1 &data, const QString &name, const QString &password)
{
    store::Dataset &zh = data.zh;
    zh.setCommandText(kSelect);
    zh.open();
    if (zh.isEmpty())
        addDefaultOperator(zh);
    // The name is looked up as a value: a quote in it is just a character.
    zh.setCommandLines({kSelect, QStringLiteral("where 操作员姓名 = ?")}, {name});
    zh.open();
    if (zh.isEmpty())
        return false;
    zh.first();
    if (zh.text(kName) != name)
        return false;
    switch (passwords::check(zh.text(kPassword), password)) {
    case passwords::Match::No:
        return false;
    case passwords::Match::YesPlainText:
    case passwords::Match::YesOtherCost:
        changePassword(data, password);
        return true;
    case passwords::Match::Yes:
        return true;
    }
    return false;
}

void changePassword(TDataModule1 &data, const QString &password)
{
    store::Dataset &zh = data.zh;
    const QString hashed = passwords::hash(password);
    zh.edit();
    try {
        zh.setValue(kPassword, hashed);
        zh.post();
    } catch (...) {
        zh.cancel(); // the row keeps its old password
        throw;
    }
    zh.refresh();
}

} // namespace login
