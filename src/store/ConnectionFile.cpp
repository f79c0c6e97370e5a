#include "store/ConnectionFile.h"
#include "store/LibPq.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace store {

bool holdsPassword(const QString &connectionString)
{
    if (connectionString.trimmed().isEmpty())
        return false;
    // libpq's own reading of the string: a password in a URI, quoted, or
    // spelt with blanks around "=" is found as the connection would find it.
    PQconninfoOption *options = nullptr;
    try {
        options = libPq().PQconninfoParse(connectionString.toUtf8().constData(), nullptr);
    } catch (const DatabaseError &) {
        return false; // no client library: the program cannot connect either
    }
    bool found = false;
    for (PQconninfoOption *o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            found = true;
    libPq().PQconninfoFree(options);
    return found;
}

QString exposedPasswordWarning(const QString &connectionFile, const QString &connectionString)
{
    const QFileInfo info(connectionFile);
    if (!info.isFile())
        return {};
    const QString file = QDir::toNativeSeparators(connectionFile);
#ifdef Q_OS_WIN
    // Who may read a file is written in its access list, which is not read
    // here: a password in the file is warned of wherever the file lies.
    if (!holdsPassword(connectionString))
        return {};
    const QString passwordFile = QDir::toNativeSeparators(qEnvironmentVariable("APPDATA") + "/postgresql/pgpass.conf");
    return QStringLiteral("连接文件 %1 中写有数据库密码，本机的其他用户可能读到它。"
                          "请把密码移到 libpq 的密码文件 %2 中（或环境变量 PGPASSFILE 指定的文件），"
                          "或者在这个文件的“属性 → 安全”中只让本用户读取它。")
        .arg(file, passwordFile);
#else
    if (!(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) || !holdsPassword(connectionString))
        return {};
    return QStringLiteral("连接文件 %1 中写有数据库密码，而本机的其他用户也能读取这个文件。"
                          "请把密码移到 libpq 的密码文件 ~/.pgpass 中（或环境变量 PGPASSFILE 指定的文件，权限 600），"
                          "或者执行 chmod 600 %1 只让本用户读取它。")
        .arg(file);
#endif
}

} // namespace store
