// The print-record dataset, measured against plain Qt Sql doing the same work
// in the same run: opening a template's records as a static snapshot (the
// statement the program runs, every column read) and posting a new record
// with its serial number against a plain bound INSERT.
// Run: ./bench_store  (the database lies in a temporary folder)
#include "common/AppDir.h"
#include "common/Prompter.h"
#include "store/TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "support/SilentPrompter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kBank = QStringLiteral("新版支票");
const QString kBill = QStringLiteral("转账支票");

// A database made from the shipped schema with `records` print records of
// the template, every text column filled.
struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter;
    std::unique_ptr<TDataModule1> dm;

    explicit Stage(int records)
    {
        QDir().mkpath(appDir.path("data"));
        QFile::copy(QStringLiteral(ZP_ASSETS_DIR "/data/zpdata.sql"), TDataModule1::schemaFile(appDir));
        dm = std::make_unique<TDataModule1>(prompter);
        dm->mainWindow.selectedBill = [] { return std::optional<TDataModule1::SelectedBill>({kBank, kBill}); };
        dm->connectDatabase(appDir);
        store::Database &db = dm->ADOConnection1;
        QStringList names, marks;
        for (const store::ColumnInfo &c : db.columns(QStringLiteral("打印数据")))
            if (c.kind != store::FieldKind::AutoNumber) {
                names << c.name;
                marks << QStringLiteral("?");
            }
        db.execute(QStringLiteral("begin"));
        const QString insert = QStringLiteral("insert into 打印数据 (%1) values (%2)").arg(names.join(','), marks.join(','));
        for (int i = 0; i < records; ++i) {
            QVariantList values;
            for (const QString &n : names) {
                if (n == QStringLiteral("打印序号"))
                    values << QStringLiteral("20240305_%1").arg(i + 1, 4, 10, QLatin1Char('0'));
                else if (n == QStringLiteral("银行名称"))
                    values << kBank;
                else if (n == QStringLiteral("票据名称"))
                    values << kBill;
                else if (n == QStringLiteral("年月日"))
                    values << QStringLiteral("2024-03-05");
                else
                    values << QStringLiteral("示例内容%1").arg(i);
            }
            db.execute(insert, values);
        }
        db.execute(QStringLiteral("commit"));
    }
};

void OpenPrintRecords(benchmark::State &state)
{
    Stage stage(int(state.range(0)));
    for (auto _ : state) {
        stage.dm->Open_Data(kBank, kBill);
        benchmark::DoNotOptimize(stage.dm->ZpDataSet.recordCount());
    }
}
BENCHMARK(OpenPrintRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PlainQueryAllColumns(benchmark::State &state)
{
    Stage stage(int(state.range(0)));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
    db.setDatabaseName(TDataModule1::databaseFile(stage.appDir));
    db.open();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("Select * from 打印数据 where 银行名称 = ? and 票据名称 = ? order by 打印序号 DESC"));
        q.addBindValue(kBank);
        q.addBindValue(kBill);
        q.exec();
        const int columns = q.record().count();
        std::vector<QVariant> rows;
        while (q.next())
            for (int c = 0; c < columns; ++c)
                rows.push_back(q.value(c));
        benchmark::DoNotOptimize(rows.size());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}
BENCHMARK(PlainQueryAllColumns)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PostNewRecord(benchmark::State &state)
{
    Stage stage(1000);
    stage.dm->Open_Data(kBank, kBill);
    for (auto _ : state) {
        stage.dm->ZpDataSet.append();
        stage.dm->ZpDataSet.setValue(QStringLiteral("用途"), QStringLiteral("房租"));
        stage.dm->ZpDataSet.post();
    }
}
BENCHMARK(PostNewRecord)->Unit(benchmark::kMillisecond);

void PlainInsert(benchmark::State &state)
{
    Stage stage(1000);
    int n = 0;
    for (auto _ : state)
        stage.dm->ADOConnection1.execute(
            QStringLiteral("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 用途) values (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("20240306_%1").arg(++n, 4, 10, QLatin1Char('0')), QStringLiteral("2024-03-06"), 0, kBank,
             kBill, QStringLiteral("房租")});
}
BENCHMARK(PlainInsert)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
