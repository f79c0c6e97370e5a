/*
 * Turns a database engine's failure into the text a clerk is shown. A switch for SQLite result
 * codes, or a series of checks for PostgreSQL states, picks a Chinese sentence for a few common
 * failures. clerkText then joins that sentence with the engine's own text, or falls back to that
 * text alone.
 */
#include "store/EngineErrors.h"

#include <sqlite3.h>

namespace store {

namespace {

// Returns empty for every code not listed, which makes clerkText show the engine's text alone.
QString sqliteSentence(int code)
{
    // The primary code is the low byte of an extended one.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("这个文件不是本程序的数据库，或者已经损坏：请选择本程序的数据库文件或它的备份。");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已经损坏：请用“恢复数据库文件”换上最近的备份。");
    // An extended code such as SQLITE_BUSY_RECOVERY (261) masks to 5, which is SQLITE_BUSY, and
    // gets this case's sentence.
    case SQLITE_BUSY:
        return QStringLiteral("数据库正被另一个程序使用：请稍等片刻再试一次。");
    case SQLITE_LOCKED:
        return QStringLiteral("数据被锁定，另一项操作还没有结束：请稍等片刻再试一次。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试一次。");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件只能读、不能写入：请检查文件和它所在的文件夹是否允许写入（只读属性、权限、只读的磁盘）。");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("无法打开数据库文件：请检查文件是否还在、是否允许读写。");
    default:
        return {};
    }
}

// connectionDown is checked first, so a lost connection gets the server sentence whatever state
// came with it; an empty state on a live connection falls through to the empty result.
QString postgresSentence(bool connectionDown, const QByteArray &state)
{
    const QString lostServer
        = QStringLiteral("无法连接数据库服务器：服务器没有开启、网络不通，或者连接已经断开。"
                         "请确认服务器已经开启、网络通畅，然后再试一次；仍然不行请告诉管理员。");
    // The connection classes, and a server shutting down or not yet ready.
    if (connectionDown || state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return lostServer;
    if (state == "53100")
        return QStringLiteral("数据库服务器的磁盘已满，数据没有写入：请告诉管理员腾出服务器的磁盘空间后再试一次。");
    if (state == "55P03" || state == "40P01" || state == "40001")
        return QStringLiteral("数据被另一个工作站锁定，另一项操作还没有结束：请稍等片刻再试一次。");
    if (state == "25006")
        return QStringLiteral("数据库服务器现在只能读、不能写入：请告诉管理员检查服务器。");
    if (state == "42501")
        return QStringLiteral("登录数据库服务器的用户没有这项权限：请告诉管理员授予权限。");
    return {};
}

} // namespace

// With no sentence the engine's text is returned as is, and with no engine text the sentence
// stands alone, so a newline is added only between two non-empty parts.
QString clerkText(const EngineFailure &failure)
{
    const QString sentence = failure.engine == EngineFailure::Engine::Sqlite
                                 ? sqliteSentence(failure.sqliteCode)
                                 : postgresSentence(failure.connectionDown, failure.sqlState);
    if (sentence.isEmpty())
        return failure.engineText;
    if (failure.engineText.isEmpty())
        return sentence;
    return sentence + QLatin1Char('\n') + failure.engineText;
}

} // namespace store
