#pragma once
#include <QString>

class TDataModule1;

// The operators of 用户权限管理 and their passwords, through the data module's
// dataset zh, which stays on the logged-in operator's row.
namespace login {

// The operator an empty table gets at the first login attempt; the untouched
// login dialog holds these two.
inline const QString DefaultOperator = QStringLiteral("1");
inline const QString DefaultPassword = QStringLiteral("1");

// test_YongHu_Mima: true when the operator exists and the password is theirs,
// both compared exactly. A password still kept as typed is stored hashed once
// it has matched. Raises store::DatabaseError when the table cannot be read.
bool test_YongHu_Mima(TDataModule1 &data, const QString &name, const QString &password);

// Stores a new password for the operator zh stands on.
void changePassword(TDataModule1 &data, const QString &password);

} // namespace login
