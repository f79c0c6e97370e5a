#pragma once
#include <QString>

// Operator passwords as they are kept in 用户权限管理: a salted Argon2id hash
// (libsodium's crypto_pwhash_str), never the password itself.
namespace passwords {

// A new hash of the password, with a salt of its own, at the costs the
// login is meant to take (two passes over 19 MiB: the smallest Argon2id
// setting the usual password-storage advice accepts, some 30 ms here, paid
// once per login). Raises CommandError when the hash cannot be made.
QString hash(const QString &password);

enum class Match {
    No,
    Yes,
    // The stored text is a password kept as typed by an earlier version of the
    // program, and the typed one equals it exactly: it is to be stored hashed.
    YesPlainText,
    // It matches a hash made with other costs than hash() uses now: it is to
    // be hashed again.
    YesOtherCost,
};

// Compares a typed password with the stored text, letter case counting.
Match check(const QString &stored, const QString &typed);

// True when the stored text is an Argon2id hash; the text every such hash
// starts with.
bool isHash(const QString &stored);
QString hashPrefix();

} // namespace passwords
