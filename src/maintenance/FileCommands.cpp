#include "maintenance/FileCommands.h"
#include "common/AppDir.h"
#include "common/ChooserFolders.h"
#include "common/Prompter.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ProgramSchema.h"
#include "store/SqliteEngine.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

namespace {

const QString kFilter = QStringLiteral("数据库备份文件(*.db)");

// Connects again to the database file as it now is; the reason when that
// failed.
QString reconnect(OfficeData &data)
{
    try {
        data.reconnectDatabase();
    } catch (const store::DatabaseError &e) {
        return e.text();
    }
    return {};
}

// The database file for this program alone until the command ends: no other
// program has it open, and none opens it before it is in place again.
class SoleUse {
public:
    explicit SoleUse(store::Database &db) : db_(db), refused_(db.takeSoleUse()) {}
    ~SoleUse() { end(); }
    // Before a result waits for the operator: others may open the file again.
    void end() { db_.endSoleUse(); }
    // Empty when taken, else why not.
    const QString &refused() const { return refused_; }

private:
    store::Database &db_;
    QString refused_;
};

} // namespace

QString backupDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir)
{
    if (data.database.isServer()) {
        prompter.message(QStringLiteral("数据保存在数据库服务器上，请在服务器上备份（pg_dump）。"));
        return {};
    }
    QString target = prompter.saveFileName(QStringLiteral("请输入新生成的备份文件名称"), kFilter,
                                           chooserfolders::folderFor(appDir, QStringLiteral("backup")));
    if (target.isEmpty())
        return {};
    chooserfolders::remember(appDir, QStringLiteral("backup"), target);
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".db");
    if (QFileInfo::exists(target)) {
        data.ask(QStringLiteral("文件已经存在，要覆盖吗?"));
        if (data.questionAnswer() != 1)
            return {};
    }
    // Renaming a copy over the open file would leave the program writing to
    // a file that no longer has a name.
    QString reason = isSameFile(target, data.database.filePath())
                         ? QStringLiteral("不能备份到正在使用的数据库文件。")
                         : backupDatabase(data.database, target);
    prompter.message(reason.isEmpty() ? QStringLiteral("备份成功！") : QStringLiteral("备份失败！\n") + reason);
    return reason.isEmpty() ? QStringLiteral("已备份到 %1").arg(QDir::toNativeSeparators(target)) : QString();
}

bool restoreDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir)
{
    if (data.database.isServer()) {
        prompter.message(QStringLiteral("数据保存在数据库服务器上，请在服务器上恢复（pg_restore）。"));
        return false;
    }
    data.ask(QStringLiteral("恢复数据将覆盖现在的数据，继续吗?"));
    if (data.questionAnswer() != 1)
        return false;
    const QString chosen = prompter.openFileName(QStringLiteral("请选择一个过去备份的数据库文件"), kFilter,
                                                 appDir.path(QStringLiteral("data")));
    if (chosen.isEmpty())
        return false;

    // The backup is copied beside the database and checked there, before
    // anything of the current data changes: what is checked is what is put
    // in place.
    const QString database = OfficeData::databaseFile(appDir);
    const QString work = database + QStringLiteral(".restore");
    QString reason = copyFileOver(chosen, work);
    if (reason.isEmpty())
        reason = checkProgramDatabase(work);
    if (reason.isEmpty())
        reason = checkOnlyProgramObjects(work, OfficeData::schemaFile(appDir));
    if (!reason.isEmpty()) {
        QFile::remove(work);
        prompter.message(QStringLiteral("“%1”不是有效的数据库备份。\n%2").arg(chosen, reason));
        return false;
    }

    SoleUse alone(data.database);
    if (!alone.refused().isEmpty()) {
        QFile::remove(work);
        prompter.message(alone.refused());
        return false;
    }
    // The data it replaces, as committed, while no other program can write.
    const QString safety = safetyCopyFile(appDir);
    reason = backupDatabase(data.database, safety);
    if (!reason.isEmpty()) {
        QFile::remove(work);
        alone.end();
        prompter.message(QStringLiteral("恢复失败，数据没有改变。\n") + reason);
        return false;
    }
    data.disconnectDatabase();
    reason = renameOver(work, database);
    QString notReopened;
    if (reason.isEmpty()) {
        notReopened = reconnect(data);
        if (!data.database.isOpen()) {
            // Back to the data that was there: the safety copy holds it.
            reason = notReopened;
            notReopened.clear();
            if (QString back = copyFileOver(safety, database); !back.isEmpty())
                reason += QLatin1Char('\n') + back;
        }
    }
    QFile::remove(work);
    if (!reason.isEmpty()) {
        QString again = reconnect(data);
        alone.end();
        prompter.message(QStringLiteral("恢复失败，数据没有改变。\n") + reason
                         + (again.isEmpty() ? QString() : QLatin1Char('\n') + again));
        return true;
    }
    alone.end();
    prompter.message(QStringLiteral("数据已经恢复。恢复前的数据保存在“%1”。").arg(safety)
                     + (notReopened.isEmpty() ? QString() : QLatin1Char('\n') + notReopened));
    return true;
}

bool compactDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir)
{
    if (data.database.isServer()) {
        prompter.message(QStringLiteral("数据保存在数据库服务器上，由服务器整理（VACUUM），不能在这里压缩。"));
        return false;
    }
    SoleUse alone(data.database);
    if (!alone.refused().isEmpty()) {
        prompter.message(alone.refused());
        return false;
    }
    const QString database = OfficeData::databaseFile(appDir);
    const QString work = compactionWorkFile(appDir);
    data.disconnectDatabase();

    QString reason;
    // One left by an earlier run that stopped half-way is not ours to keep.
    if (QFileInfo::exists(work) && !QFile::remove(work))
        reason = QStringLiteral("无法删除旧的工作文件“%1”。").arg(work);
    if (reason.isEmpty()) {
        try {
            store::SqliteEngine(database).compactInto(work);
        } catch (const store::DatabaseError &e) {
            reason = e.text();
        }
    }
    if (reason.isEmpty())
        reason = checkProgramDatabase(work);
    if (reason.isEmpty())
        reason = renameOver(work, database);
    QFile::remove(work);

    if (QString failed = reconnect(data); !failed.isEmpty())
        reason += (reason.isEmpty() ? QString() : QStringLiteral("\n")) + failed;
    alone.end();
    prompter.message(reason.isEmpty() ? QStringLiteral("操作成功") : QStringLiteral("操作失败\n") + reason);
    return true;
}

} // namespace maintenance
