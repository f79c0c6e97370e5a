#include "app/OperatorPasswords.h"
#include "common/CommandError.h"

#include <sodium.h>

#include <cstring>

namespace passwords {

namespace {

void initialise()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw CommandError(QStringLiteral("无法初始化密码库。"));
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

} // namespace

QString hash(const QString &password)
{
    initialise();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits: a login takes a fraction of a second and 64 MiB.
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw CommandError(QStringLiteral("内存不足，无法保存密码。"));
    return QString::fromLatin1(out, int(strnlen(out, sizeof out)));
}

Match check(const QString &stored, const QString &typed)
{
    if (isHash(stored)) {
        initialise();
        const QByteArray h = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), bytes.constData(), quint64(bytes.size())) == 0 ? Match::Yes
                                                                                                      : Match::No;
    }
    return !stored.isEmpty() && stored == typed ? Match::YesPlainText : Match::No;
}

} // namespace passwords
