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
#include "store/TDataModule1.h"

#include "support/SilentPrompter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int kRecords = 100000;

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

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
    TDataModule1 data{prompter};

    Stage()
    {
        QDir().mkpath(appDir.path("data"));
        QFile::copy(QStringLiteral(ZP_ASSETS_DIR "/data/zpdata.sql"), TDataModule1::schemaFile(appDir));
        data.connectDatabase(appDir);
        generate();
        prompter.target = appDir.path("backup.db");
    }
    ~Stage() { data.disconnectDatabase(); }

    void generate()
    {
        sqlite3 *db = nullptr;
        check(sqlite3_open(TDataModule1::databaseFile(appDir).toUtf8().constData(), &db), db, "open");
        check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_stmt *insert = nullptr;
        const QByteArray sql = QStringLiteral(
            "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 金额大写, 用途, 收款人全称, 收款人账号,"
            " 汇出公司名称) values (?, ?, ?, '新版支票', '转账支票', '壹仟贰佰叁拾肆元伍角陆分', '货款', ?, ?,"
            " '某某会计师事务所')").toUtf8();
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &insert, nullptr), db, "prepare");
        auto bind = [&](int i, const QString &v) {
            const QByteArray t = v.toUtf8();
            check(sqlite3_bind_text(insert, i, t.constData(), int(t.size()), SQLITE_TRANSIENT), db, "bind");
        };
        const QDate start(2015, 1, 1);
        for (int i = 0; i < kRecords; ++i) {
            const QDate d = start.addDays(i / 40);
            bind(1, d.toString(QStringLiteral("yyyyMMdd_")) + QStringLiteral("%1").arg(i % 40 + 1, 4, 10, QLatin1Char('0')));
            bind(2, d.toString(QStringLiteral("yyyy-MM-dd")));
            sqlite3_bind_double(insert, 3, 100.0 + (i % 997) * 13.25);
            bind(4, QStringLiteral("某某市某某贸易有限责任公司%1").arg(i % 500));
            bind(5, QStringLiteral("6222 0210 0100 %1").arg(i % 500, 4, 10, QLatin1Char('0')));
            check(sqlite3_step(insert), db, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db, "commit");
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
        maintenance::N30Click(s.data, s.prompter, s.appDir);
        if (s.prompter.shown != QStringLiteral("备份成功！"))
            state.SkipWithError(s.prompter.shown.toStdString().c_str());
    }
    state.counters["MB"] = double(QFileInfo(s.prompter.target).size()) / 1e6;
}
BENCHMARK(BM_BackupCommand)->Unit(benchmark::kMillisecond);

void BM_PlainBackup(benchmark::State &state)
{
    Stage &s = stage();
    const QByteArray source = TDataModule1::databaseFile(s.appDir).toUtf8();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    stage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
