/*
 * Puts database files in place without ever leaving a half-written target. Copies and backups are
 * first written to a work file named after the target, in the same folder, and then renamed over
 * the target with std::filesystem::rename. On any failure the work file and its journal are
 * removed, so the target is left as it was. checkProgramDatabase judges a candidate file by the
 * store's own file check, its list of tables and SQLite's integrity check. Every function returns
 * an empty text on success, else the reason it failed.
 */
#include "maintenance/DatabaseFiles.h"
#include "common/AppDir.h"
#include "store/Database.h"
#include "store/SqliteEngine.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace maintenance {

namespace {

// The work file beside a target: in the same folder, so the rename that puts
// it in place never crosses file systems.
QString workFileFor(const QString &target)
{
    return target + QStringLiteral(".part");
}

// Also removes the work name with "-journal" added, the name SQLite gives a rollback journal
// beside its database, so a leftover journal is not paired with a new work file of the same name.
void removeWork(const QString &work)
{
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
}

} // namespace

QStringList programTables()
{
    // The six table names a file must hold, matched case-insensitively by checkProgramDatabase.
    return {QStringLiteral("打印数据"),       QStringLiteral("附表"), QStringLiteral("收款人帐户信息"),
            QStringLiteral("汇款人帐户信息"), QStringLiteral("字典"), QStringLiteral("用户权限管理")};
}

QString checkProgramDatabase(const QString &filePath)
{
    // The store's file check comes first; when it gives a reason, the file is not opened here.
    if (QString reason = store::Database::checkDatabaseFile(filePath); !reason.isEmpty())
        return reason;
    try {
        store::SqliteEngine file(filePath, true);
        const QStringList tables = file.tableNames();
        QStringList missing;
        // Every missing table is gathered first, so one message names them all.
        for (const QString &t : programTables())
            if (!tables.contains(t, Qt::CaseInsensitive))
                missing << t;
        if (!missing.isEmpty())
            return QStringLiteral("缺少数据表：%1。").arg(missing.join(QStringLiteral("、")));
        // Only the first row is read: it is "ok" for a sound file, else the first problem SQLite
        // reports, which is shown.
        auto check = file.prepare(QStringLiteral("pragma integrity_check"));
        if (!check->step())
            return QStringLiteral("无法检查文件。");
        const QString result = QString::fromUtf8(check->columnText(0));
        if (result != QLatin1String("ok"))
            return QStringLiteral("文件已损坏：%1").arg(result);
    } catch (const store::DatabaseError &e) {
        return e.text();
    }
    return {};
}

QString safetyCopyFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/zpdata.before-restore.db"));
}

QString compactionWorkFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/new.db"));
}

QString renameOver(const QString &from, const QString &to)
{
    std::error_code ec;
    // Converting to UTF-16 paths keeps non-ASCII names intact. With the error_code overload, a
    // failure is reported as text instead of an exception.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    if (ec)
        return QStringLiteral("无法把“%1”改名为“%2”：%3").arg(from, to, QString::fromLocal8Bit(ec.message()));
    return {};
}

QString copyFileOver(const QString &from, const QString &to)
{
    const QString work = workFileFor(to);
    // QFile::copy refuses an existing destination, so a work file left by an earlier run is
    // removed first.
    removeWork(work);
    QFile source(from);
    if (!QFile::copy(from, work)) {
        // This tells a missing source apart from a copy that failed.
        const QString reason = source.exists() ? QStringLiteral("无法把“%1”复制到“%2”。").arg(from, work)
                                               : QStringLiteral("找不到文件“%1”。").arg(from);
        removeWork(work);
        return reason;
    }
    QString reason = renameOver(work, to);
    if (!reason.isEmpty())
        removeWork(work);
    return reason;
}

QString backupDatabase(store::Database &db, const QString &target)
{
    const QString work = workFileFor(target);
    removeWork(work);
    QString reason;
    try {
        db.backupInto(work);
    } catch (const store::DatabaseError &e) {
        reason = e.text();
    }
    if (reason.isEmpty())
        reason = renameOver(work, target);
    if (!reason.isEmpty())
        removeWork(work);
    return reason;
}

bool isSameFile(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a file that does not exist, so a missing name never counts as
    // the same file. Relative paths and symbolic links resolve to one name.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace maintenance
