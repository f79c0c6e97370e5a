#pragma once
#include "search/SearchRun.h"
#include "store/OfficeData.h"
#include "store/StoreEngines.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// Six print records on a database made from the shipped schema, on either
// engine: five of the bill type searched (转账支票) and one of another bill
// type, with amounts, payees, purposes and numbers the searches pick among.
class SearchFixture : public ::testing::TestWithParam<StoreEngine> {
protected:
    inline static const QString Bank = QStringLiteral("新版支票");
    inline static const QString Bill = QStringLiteral("转账支票");

    TestAppDir dir{false};
    ScriptedPrompter prompter;
    std::unique_ptr<OfficeData> data;
    bool billSelected = true;
    QString total;
    int dataPageShown = 0;
    search::SearchLink link;

    void SetUp() override
    {
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useDatabase();
        data = std::make_unique<OfficeData>(prompter);
        data->connectDatabase(dir.appDir());
        struct Row {
            const char *serial, *date;
            double amount;
            const char *payee, *purpose, *bill, *shortName;
            QVariant number1;
        };
        const QVariant none;
        const Row rows[] = {
            {"20240305_0001", "2024-03-05", 12000, "甲公司", "货款", "转账支票", "", 12},
            {"20240920_0001", "2024-09-20", 500, "乙公司", "50%预付", "转账支票", "", none},
            {"20241002_0001", "2024-10-02", 15000.5, "甲公司", "货款及运费", "转账支票", "Émile", 0.25},
            {"20241231_0001", "2024-12-31", 800, "O'Neil", "办公_用品", "转账支票", "", none},
            {"20250102_0001", "2025-01-02", 20000, "丙公司", "服务费50元", "转账支票", "ABC Trading", 120},
            {"20241002_0002", "2024-10-02", 99999, "甲公司", "货款", "现金支票", "ABC Trading", 12},
        };
        for (const Row &r : rows)
            data->database.execute(
                QStringLiteral("insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 收款人全称, 用途,"
                               " 收款人简称, 数1) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromUtf8(r.serial), QString::fromUtf8(r.date), r.amount, Bank, QString::fromUtf8(r.bill),
                 QString::fromUtf8(r.payee), QString::fromUtf8(r.purpose), QString::fromUtf8(r.shortName),
                 r.number1});
        link.selectedTemplate = [this]() -> std::optional<search::Template> {
            if (!billSelected)
                return std::nullopt;
            return search::Template{Bank, Bill};
        };
        link.showTotal = [this](const QString &t) { total = t; };
        link.showDataPage = [this] { ++dataPageShown; };
        data->openPrintRecords(Bank, Bill);
    }

    // A combined query: its condition rows, the records it finds (named by
    // their place in the fixture) and their total.
    struct CombinedCase {
        const char *what;
        std::vector<search::ConditionRow> rows;
        QStringList found;
        QString total;
    };
    void expectFound(const CombinedCase &c)
    {
        SCOPED_TRACE(c.what);
        total.clear();
        EXPECT_EQ(search::runCombinedQuery(*data, prompter, link, c.rows), c.found.size());
        EXPECT_EQ(sorted(listed()), c.found);
        EXPECT_EQ(total, QStringLiteral("金额汇总：") + c.total + QStringLiteral("￥"));
    }

    // Points the application folder at a new database on the engine.
    virtual void useDatabase() { useEngine(dir, GetParam()); }

    // The serials' counters of the listed records, in list order ("1" for
    // 20240305_0001, "6" for the other bill type's record).
    QStringList listed() const
    {
        static const QStringList order = {"20240305_0001", "20240920_0001", "20241002_0001",
                                          "20241231_0001", "20250102_0001", "20241002_0002"};
        QStringList out;
        const store::Dataset &ds = data->printRecords;
        if (!ds.isOpen())
            return {"closed"};
        const int f = ds.fieldIndex(QStringLiteral("打印序号"));
        for (int r = 0; r < ds.rowCount(); ++r)
            out << QString::number(order.indexOf(ds.textAt(r, f)) + 1);
        return out;
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
};
