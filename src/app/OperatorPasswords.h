#pragma once
#include <QString>

// Operator passwords as they are kept in 用户权限管理: a salted Argon2id hash
// (libsodium's crypto_pwhash_str), never the password itself.
namespace passwords {

// A new hash of the password, with a salt of its own. Raises CommandError
// when the hash cannot be made (no memory for it).
QString hash(const QString &password);

enum class Match {
    No,
    Yes,
    // The stored text is a password kept as typed by an earlier version of the
    // program, and the typed one equals it exactly: it is to be stored hashed.
    YesPlainText,
};

// Compares a typed password with the stored text, letter case counting.
Match check(const QString &stored, const QString &typed);

} // namespace passwords
