/*
 * Checks and changes operator passwords kept in 用户权限管理 through the shared operators dataset. A
 * login first reads the whole table, seeding a default operator when it is empty, then reopens it
 * filtered to the typed name. The dataset is left on that operator's row, which isCurrentPassword
 * and changePassword then act on. A password matched as plain text or at other costs is stored
 * again as a fresh hash after the check succeeds. A CommandError while storing it is swallowed, so
 * the login still goes through.
 */
#include "app/OperatorLogin.h"
#include "app/OperatorPasswords.h"
#include "common/CommandError.h"
#include "store/OfficeData.h"

#include <algorithm>

namespace login {

namespace {

const QString kSelect = QStringLiteral("Select * from 用户权限管理");
const QString kName = QStringLiteral("操作员姓名");
const QString kPassword = QStringLiteral("密码");

// Runs only when the unfiltered table has no rows; the first operator gets every right listed.
void addDefaultOperator(store::Dataset &operators)
{
    operators.append();
    operators.setValue(kName, DefaultOperator);
    operators.setValue(kPassword, passwords::hash(DefaultPassword));
    for (const char *right : {"修改数据", "删除数据", "管理员权限", "汇总数据", "查询数据"})
        operators.setValue(QString::fromUtf8(right), true);
    operators.post();
}

void openOperator(store::Dataset &operators, const QString &name)
{
    // The name is looked up as a value: a quote in it is just a character.
    operators.setCommandLines({kSelect, QStringLiteral("where 操作员姓名 = ?")}, {name});
    operators.open();
}

// A single row whose password starts with the hash prefix is enough to refuse plain-text matches
// from then on.
bool anyPasswordHashed(OfficeData &data)
{
    return data.database
               .scalar(QStringLiteral("select count(*) from 用户权限管理 where 密码 like ?"),
                       {passwords::hashPrefix() + QLatin1Char('%')})
               .toInt()
        > 0;
}

bool accepted(OfficeData &data, const QString &stored, const QString &typed, passwords::Match *match)
{
    *match = passwords::check(stored, typed);
    switch (*match) {
    case passwords::Match::No:
        return false;
    case passwords::Match::YesPlainText:
        // Plain text is let in only while the table holds no hash at all.
        return !anyPasswordHashed(data);
    case passwords::Match::Yes:
    case passwords::Match::YesOtherCost:
        return true;
    }
    return false;
}

// Every password still kept as typed, stored hashed in one write; operators is
// then on the operator's row again. A write the file refuses changes nothing.
void hashPasswordsKeptAsTyped(OfficeData &data, const QString &name)
{
    store::Dataset &operators = data.operators;
    store::Database &db = data.database;
    operators.setCommandText(kSelect);
    operators.open();
    try {
        db.beginWrite();
        try {
            for (operators.first(); !operators.eof(); operators.next()) {
                const QString stored = operators.text(kPassword);
                // Empty passwords are left as they are, since check never matches an empty stored
                // text.
                if (stored.isEmpty() || passwords::isHash(stored))
                    continue;
                operators.edit();
                operators.setValue(kPassword, passwords::hash(stored));
                operators.post();
            }
            db.commitWrite();
        } catch (...) {
            if (operators.state() == store::Dataset::State::Edit)
                operators.cancel();
            db.rollbackWrite();
            throw;
        }
    } catch (const CommandError &) {
        // Tried again at the next login.
    }
    // The loop left the dataset on the full table past its last row, so it is reopened filtered to
    // the name.
    openOperator(operators, name);
}

} // namespace

bool checkOperatorPassword(OfficeData &data, const QString &name, const QString &password)
{
    store::Dataset &operators = data.operators;
    operators.setCommandText(kSelect);
    operators.open();
    if (operators.isEmpty())
        addDefaultOperator(operators);
    openOperator(operators, name);
    if (operators.isEmpty())
        return false;
    operators.first();
    // The row the query found must also equal the typed name exactly as a string.
    if (operators.text(kName) != name)
        return false;
    passwords::Match match;
    if (!accepted(data, operators.text(kPassword), password, &match))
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

bool isCurrentPassword(OfficeData &data, const QString &password)
{
    store::Dataset &operators = data.operators;
    operators.refresh();
    if (operators.isEmpty())
        return false;
    passwords::Match match;
    return accepted(data, operators.text(kPassword), password, &match);
}

void changePassword(OfficeData &data, const QString &password)
{
    store::Dataset &operators = data.operators;
    // Hashing before edit means a failed hash throws while the dataset is still browsing, with
    // nothing to cancel.
    const QString hashed = passwords::hash(password);
    operators.edit();
    try {
        operators.setValue(kPassword, hashed);
        operators.post();
    } catch (...) {
        operators.cancel(); // the row keeps its old password
        throw;
    }
    operators.refresh();
}

std::chrono::seconds retryDelay(int wrongInARow)
{
    constexpr int kFree = 5;
    constexpr int kLongest = 60;
    if (wrongInARow < kFree)
        return std::chrono::seconds(0);
    // The number of doublings is capped at six. Five wrong gives 1 s, six gives 2 s and ten gives
    // 32 s; eleven or more gives 64, clamped to 60 s.
    const int doublings = std::min(wrongInARow - kFree, 6);
    return std::chrono::seconds(std::min(1 << doublings, kLongest));
}

} // namespace login
