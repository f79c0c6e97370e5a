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
    if (!info.isFile() || !(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return {};
    if (!holdsPassword(connectionString))
        return {};
    return QStringLiteral("连接文件 %1 中写有数据库密码，而本机的其他用户也能读取这个文件。"
                          "请把密码移到 libpq 的密码文件 ~/.pgpass 中（或环境变量 PGPASSFILE 指定的文件，权限 600），"
                          "或者执行 chmod 600 %1 只让本用户读取它。")
        .arg(QDir::toNativeSeparators(connectionFile));
}

} // namespace store
