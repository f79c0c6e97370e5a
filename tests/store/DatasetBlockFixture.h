#pragma once
#include "store/Database.h"
#include "store/Dataset.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

constexpr int kRows = 2500;
constexpr int kBlock = 100;

// A table larger than a few blocks, its rows written in an order unlike any
// the statements below read them in, and a detail table of many rows for
// two of them.
class DatasetBlockTest : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        dir.write("data/s.sql",
                  "create table t (ID integer primary key autoincrement, 名称 varchar(20), 数 number, 组 integer);\n"
                  "create table d (链 varchar(20), 值 number);\n");
        openTestDatabase(db, GetParam(), dir, "data/s.sql");
        db.execute("begin");
        for (int i = 0; i < kRows; ++i)
            db.execute("insert into t (名称, 数, 组) values (?, ?, ?)",
                       {QStringLiteral("名%1").arg(i), (i * 7919) % kRows, i % 3});
        for (int i = 0; i < 250; ++i)
            db.execute("insert into d (链, 值) values (?, ?)", {i % 2 ? "名1" : "名2", i});
        db.execute("commit");
        ds.setBlockSize(kBlock);
    }

    // Every row of a statement as plain text, read by the engine directly.
    std::vector<QStringList> plainRows(const QString &statement)
    {
        auto q = db.engine().prepare(statement);
        std::vector<QStringList> rows;
        while (q->step()) {
            QStringList row;
            for (int c = 0; c < q->columnCount(); ++c)
                if (!db.engine().isHiddenColumn(q->columnName(c)))
                    row << store::Dataset::textOf(store::Database::columnValue(*q, c), store::FieldKind::Unknown);
            rows.push_back(row);
        }
        return rows;
    }
    QStringList rowOf(store::Dataset &set, int row)
    {
        QStringList out;
        for (int c = 0; c < set.fieldCount(); ++c)
            out << set.textAt(row, c);
        return out;
    }

    TestAppDir dir{false};
    store::Database db;
    store::Dataset ds{db, "ds"};
};
