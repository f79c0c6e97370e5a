/*
 * Hashes and verifies operator passwords in libsodium's Argon2id string format. hash and check use
 * the same pass and memory costs, so check can report a matching hash made at other costs so that
 * it gets hashed again. Stored text without the hash prefix is compared as plain text.
 */
#include "app/OperatorPasswords.h"
#include "common/CommandError.h"

#include <sodium.h>

#include <cstring>

namespace passwords {

namespace {

void initialise()
{
    // sodium_init runs once, on first use; a failed start is remembered, and every later call
    // throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw CommandError(QStringLiteral("无法初始化密码库。"));
}

constexpr unsigned long long kPasses = 2;
constexpr size_t kMemory = 19 * 1024 * 1024;

} // namespace

bool isHash(const QString &stored)
{
    return stored.startsWith(hashPrefix());
}

QString hashPrefix()
{
    return QStringLiteral(crypto_pwhash_STRPREFIX);
}

QString hash(const QString &password)
{
    initialise();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), quint64(bytes.size()), kPasses, kMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw CommandError(QStringLiteral("内存不足，无法保存密码。"));
    return QString::fromLatin1(out, int(strnlen(out, sizeof out)));
}

Match check(const QString &stored, const QString &typed)
{
    if (isHash(stored)) {
        initialise();
        const QByteArray h = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        if (crypto_pwhash_str_verify(h.constData(), bytes.constData(), quint64(bytes.size())) != 0)
            return Match::No;
        return crypto_pwhash_str_needs_rehash(h.constData(), kPasses, kMemory) == 0 ? Match::Yes : Match::YesOtherCost;
    }
    // An empty stored text never matches, not even an empty typed password.
    return !stored.isEmpty() && stored == typed ? Match::YesPlainText : Match::No;
}

} // namespace passwords
