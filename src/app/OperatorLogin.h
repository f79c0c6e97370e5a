#pragma once
#include <QString>
#include <chrono>

class OfficeData;

// The operators of 用户权限管理 and their passwords, through the data module's
// dataset operators, which stays on the logged-in operator's row.
namespace login {

// The operator an empty table gets at the first login attempt; the untouched
// login dialog holds these two.
inline const QString DefaultOperator = QStringLiteral("1");
inline const QString DefaultPassword = QStringLiteral("1");

// checkOperatorPassword: true when the operator exists and the password is theirs,
// both compared exactly. Raises store::DatabaseError when the table cannot be
// read.
//
// A password kept as typed (by an earlier version of the program) is taken
// only from a database in which no password is kept hashed yet: once one is,
// nothing the program writes is plain text any more, so a plain one got there
// by other means. When it matches, every password still kept as typed is
// stored hashed at once (all known, in one write), so the other operators
// keep their way in. A hash made at other costs is made again. When the file
// cannot be written (read-only), the login still succeeds and the upgrade is
// tried again at the next one.
bool checkOperatorPassword(OfficeData &data, const QString &name, const QString &password);

// True when the typed password is that of the operator operators stands on, by the
// rules of the login; the row is read again first.
bool isCurrentPassword(OfficeData &data, const QString &password);

// Stores a new password for the operator operators stands on.
void changePassword(OfficeData &data, const QString &password);

// How long the next login try waits after so many wrong passwords in a row:
// nothing for the first five, then one second, doubling with each further
// one up to a minute.
std::chrono::seconds retryDelay(int wrongInARow);

} // namespace login
