#pragma once
#include "store/OfficeData.h"
#include "store/StoreEngines.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

// The data module on data/zpdata.db made from the shipped schema, with the
// print records of one bill type open, as the main window leaves them.
// chooseEngine may put the data on a PostgreSQL server instead.
struct MaintenanceFixture : ::testing::Test {
    static inline const QString kBank = QStringLiteral("新版支票");
    static inline const QString kBill = QStringLiteral("转账支票");

    TestAppDir dir{false};
    ScriptedPrompter prompter;
    OfficeData data{prompter};

    void SetUp() override
    {
        QFile schema(QStringLiteral(ZP_ASSETS_DIR "/data/zpdata.sql"));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        data.mainWindow.selectedBill = [] { return std::optional(OfficeData::SelectedBill{kBank, kBill}); };
        if (!chooseEngine())
            GTEST_SKIP() << TestServer::instance().unavailable().toStdString();
        data.connectDatabase(dir.appDir());
        data.openPrintRecords(kBank, kBill);
    }

    // Before connecting: where the data lives (the folder's file unless
    // overridden); false skips the test (no server to be had).
    virtual bool chooseEngine() { return true; }

    QString database() const { return OfficeData::databaseFile(dir.appDir()); }

    // Print records of the bill type with serials from `from` on, in one write.
    void addRecords(int count, int from = 1)
    {
        store::Database &db = data.database;
        db.beginWrite();
        for (int i = from; i < from + count; ++i)
            db.execute(QStringLiteral("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 用途) "
                                      "values (?, '2024-05-01', ?, ?, ?, ?)"),
                       {QStringLiteral("20240501_%1").arg(i, 4, 10, QLatin1Char('0')), i * 10.0, kBank, kBill,
                        QStringLiteral("用途%1").arg(i).repeated(20)});
        db.commitWrite();
    }

    int count(const QString &table = QStringLiteral("打印数据")) const
    {
        return data.database.scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

// The same on the SQLite file and on a PostgreSQL server, the engine a
// parameter: TEST_P over it and ZP_STORE_ENGINES(Suite) put the engine in the
// test names.
struct MaintenanceOnEngines : MaintenanceFixture, ::testing::WithParamInterface<StoreEngine> {
    bool chooseEngine() override
    {
        if (!engineReady(GetParam()))
            return false;
        useEngine(dir, GetParam());
        return true;
    }
    bool onServer() const { return GetParam() == StoreEngine::PostgreSQL; }
};
