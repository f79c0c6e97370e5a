#include "app/OperatorLogin.h"
#include "app/OperatorPasswords.h"
#include "common/CommandError.h"
#include "store/TDataModule1.h"

#include <algorithm>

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

void openOperator(store::Dataset &zh, const QString &name)
{
    // The name is looked up as a value: a quote in it is just a character.
    zh.setCommandLines({kSelect, QStringLiteral("where 操作员姓名 = ?")}, {name});
    zh.open();
}

bool anyPasswordHashed(TDataModule1 &data)
{
    return data.ADOConnection1
               .scalar(QStringLiteral("select count(*) from 用户权限管理 where 密码 like ?"),
                       {passwords::hashPrefix() + QLatin1Char('%')})
               .toInt()
        > 0;
}

bool accepted(TDataModule1 &data, const QString &stored, const QString &typed, passwords::Match *match)
{
    *match = passwords::check(stored, typed);
    switch (*match) {
    case passwords::Match::No:
        return false;
    case passwords::Match::YesPlainText:
        return !anyPasswordHashed(data);
    case passwords::Match::Yes:
    case passwords::Match::YesOtherCost:
        return true;
    }
    return false;
}

// Every password still kept as typed, stored hashed in one write; zh is
// then on the operator's row again. A write the file refuses changes nothing.
void hashPasswordsKeptAsTyped(TDataModule1 &data, const QString &name)
{
    store::Dataset &zh = data.zh;
    store::Database &db = data.ADOConnection1;
    zh.setCommandText(kSelect);
    zh.open();
    try {
        db.beginWrite();
        try {
            for (zh.first(); !zh.eof(); zh.next()) {
                const QString stored = zh.text(kPassword);
                if (stored.isEmpty() || passwords::isHash(stored))
                    continue;
                zh.edit();
                zh.setValue(kPassword, passwords::hash(stored));
                zh.post();
            }
            db.commitWrite();
        } catch (...) {
            if (zh.state() == store::Dataset::State::Edit)
                zh.cancel();
            db.rollbackWrite();
            throw;
        }
    } catch (const CommandError &) {
        // Tried again at the next login.
    }
    openOperator(zh, name);
}

} // namespace

bool checkOperatorPassword(TDataModule1 &data, const QString &name, const QString &password)
{
    store::Dataset &zh = data.zh;
    zh.setCommandText(kSelect);
    zh.open();
    if (zh.isEmpty())
        addDefaultOperator(zh);
    openOperator(zh, name);
    if (zh.isEmpty())
        return false;
    zh.first();
    if (zh.text(kName) != name)
        return false;
    passwords::Match match;
    if (!accepted(data, zh.text(kPassword), password, &match))
        return false;
    if (match == passwords::Match::YesPlainText) {
        hashPasswordsKeptAsTyped(data, name);
    } else if (match == passwords::Match::YesOtherCost) {
        try {
            changePassword(data, password);
        } catch (const CommandError &) {
            // Tried again at the next login.
        }
    }
    return true;
}

bool isCurrentPassword(TDataModule1 &data, const QString &password)
{
    store::Dataset &zh = data.zh;
    zh.refresh();
    if (zh.isEmpty())
        return false;
    passwords::Match match;
    return accepted(data, zh.text(kPassword), password, &match);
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

std::chrono::seconds retryDelay(int wrongInARow)
{
    constexpr int kFree = 5;
    constexpr int kLongest = 60;
    if (wrongInARow < kFree)
        return std::chrono::seconds(0);
    const int doublings = std::min(wrongInARow - kFree, 6);
    return std::chrono::seconds(std::min(1 << doublings, kLongest));
}

} // namespace login
