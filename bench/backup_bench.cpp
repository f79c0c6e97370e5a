// The backup command on a database of 100 000 print records, measured against
// the sqlite3 library's online backup alone in the same run:
//   - BM_BackupCommand: "备份数据库文件" as the menu runs it (the file named,
//     the existing backup overwritten after the question, the copy through a
//     work file renamed over it), from the program's open connection;
//   - BM_PlainBackup: a connection of its own copying the same file with
//     sqlite3_backup_init/step/finish into a new file.
// Goal: the command within 1.5x of the plain copy.
// Run: ./bench_backup  (the database lies in a temporary folder)
#include "common/AppDir.h"
#include "maintenance/FileCommands.h"
#include "store/OfficeData.h"

#include "support/OffscreenMain.h"
#include "support/PlainSqlite.h"
#include "support/PrintRecordData.h"
#include "support/SilentPrompter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using plain::check;

constexpr int kRecords = 100000;

// Names the backup file and says 是 to overwriting it.
class NamingPrompter : public SilentPrompter {
public:
    QString target;
    QString shown;
    QString saveFileName(const QString &, const QString &, const QString &) override { return target; }
    void message(const QString &text) override { shown = text; }
};

struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    NamingPrompter prompter;
    OfficeData data{prompter};

    Stage()
    {
        bench::layOutAppFolder(appDir);
        data.connectDatabase(appDir);
        generate();
        prompter.target = appDir.path("backup.db");
    }
    ~Stage() { data.disconnectDatabase(); }

    // One template's records, through a connection of their own.
    void generate()
    {
        sqlite3 *db = nullptr;
        check(sqlite3_open(OfficeData::databaseFile(appDir).toUtf8().constData(), &db), db, "open");
        bench::fillPrintRecords(db, {.count = kRecords});
        sqlite3_close(db);
    }
};

Stage &stage()
{
    static Stage s;
    return s;
}

void BM_BackupCommand(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state) {
        maintenance::backupDatabaseFile(s.data, s.prompter, s.appDir);
        if (s.prompter.shown != QStringLiteral("备份成功！"))
            state.SkipWithError(s.prompter.shown.toStdString().c_str());
    }
    state.counters["MB"] = double(QFileInfo(s.prompter.target).size()) / 1e6;
}
BENCHMARK(BM_BackupCommand)->Unit(benchmark::kMillisecond);

void BM_PlainBackup(benchmark::State &state)
{
    Stage &s = stage();
    const QByteArray source = OfficeData::databaseFile(s.appDir).toUtf8();
    const QString targetPath = s.appDir.path("plain.db");
    const QByteArray target = targetPath.toUtf8();
    sqlite3 *from = nullptr;
    check(sqlite3_open_v2(source.constData(), &from, SQLITE_OPEN_READONLY, nullptr), from, "open");
    for (auto _ : state) {
        QFile::remove(targetPath);
        sqlite3 *to = nullptr;
        check(sqlite3_open(target.constData(), &to), to, "open target");
        sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
        if (!b)
            throw std::runtime_error(sqlite3_errmsg(to));
        check(sqlite3_backup_step(b, -1), to, "step");
        check(sqlite3_backup_finish(b), to, "finish");
        sqlite3_close(to);
    }
    sqlite3_close(from);
}
BENCHMARK(BM_PlainBackup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreen(argc, argv, [] { stage(); });
}
