/*
 * Tests exporting print records to a spreadsheet on each store engine. headerCells and recordCells
 * turn a Dataset row into typed cells, and writeRecords streams them into a WorkbookWriter,
 * reporting progress through a callback that can stop it. The file is then read back with
 * WorkbookReader. The fixture installs the schema, picks the engine, connects, and inserts two
 * records of one bank and bill before opening them.
 */
#include "exchange/ExportRecords.h"
#include "store/OfficeData.h"
#include "store/StoreEngines.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

using store::Dataset;

namespace {

// Print records of one template, read through the print-record dataset, on
// either engine.
class ExportRecords : public ::testing::TestWithParam<StoreEngine> {
protected:
    TestAppDir dir{false};
    ScriptedPrompter prompter;
    OfficeData data{prompter};

    void SetUp() override
    {
        // The schema is copied into the test's app directory before the engine is chosen and the
        // database connected.
        QFile schema(QStringLiteral(ZP_ASSETS_DIR) + "/data/zpdata.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        dir.write("data/zpdata.sql", schema.readAll());
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        data.connectDatabase(dir.appDir());
        const QString insert = "insert into 打印数据 (打印序号, 年月日, 金额, 银行名称, 票据名称, 票据张数1, 用途, 收款人账号)"
                               " values (?, ?, ?, '银行', '支票', ?, ?, ?)";
        data.database.execute(insert, {"20240502_0001", "2024-05-02", 1234.5, 2, "货款", "0012"});
        // A date the rules never let through, an amount kept as text, no purpose.
        data.database.execute(insert, {"20240503_0001", "2024-5-3x", "88.25", 0, QVariant(), "6222"});
        data.openPrintRecords("银行", "支票");
    }
    QVariant cell(const std::vector<QVariant> &cells, const QString &field) const
    {
        // Looks a cell up by field name, so the checks do not depend on column order.
        return cells[size_t(data.printRecords.fieldIndex(field))];
    }
};
ZP_STORE_ENGINES(ExportRecords);

TEST_P(ExportRecords, HeaderIsEveryFieldAndCellsKeepTheirKinds)
{
    const Dataset &ds = data.printRecords;
    const std::vector<QVariant> header = exchange::headerCells(ds);
    ASSERT_EQ(int(header.size()), ds.fieldCount());
    // The key column: "ID" on the file; the server folds the unquoted name
    // the schema gives it to "id".
    EXPECT_EQ(header[0].toString().toUpper(), "ID");
    EXPECT_EQ(header[size_t(ds.fieldIndex("年月日"))].toString(), "年月日");

    // Newest serial first, as the list shows them.
    const std::vector<QVariant> second = exchange::recordCells(ds, 1);
    // Each cell keeps its stored kind: ID a 64-bit integer, the date a QDate, the amount a double,
    // text with its leading zeros, and an empty field an invalid QVariant.
    EXPECT_EQ(cell(second, "ID").typeId(), QMetaType::LongLong);
    EXPECT_EQ(cell(second, "年月日"), QVariant(QDate(2024, 5, 2)));
    EXPECT_EQ(cell(second, "金额"), QVariant(1234.5));
    EXPECT_EQ(cell(second, "票据张数1").toDouble(), 2.0);
    EXPECT_NE(cell(second, "票据张数1").typeId(), QMetaType::QString);
    EXPECT_EQ(cell(second, "用途"), QVariant(QString("货款")));
    EXPECT_EQ(cell(second, "收款人账号"), QVariant(QString("0012")));
    EXPECT_FALSE(cell(second, "汇出公司名称").isValid());

    const std::vector<QVariant> first = exchange::recordCells(ds, 0);
    // The bad date stays text, while the amount inserted as text comes back as the double 88.25.
    EXPECT_EQ(cell(first, "年月日"), QVariant(QString("2024-5-3x")));
    EXPECT_EQ(cell(first, "金额"), QVariant(88.25));
    EXPECT_FALSE(cell(first, "用途").isValid());
}

TEST_P(ExportRecords, WrittenFileReadsBackTheSameCellsInBothKinds)
{
    for (const QString name : {"out.xls", "out.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.path(name);
        auto writer = exchange::WorkbookWriter::create(path, "Sheet1");
        int lastDone = 0;
        // The callback gets the count written so far and returns true to go on; with two records
        // the last count is 2.
        ASSERT_TRUE(exchange::writeRecords(data.printRecords, *writer, [&](int done) {
            lastDone = done;
            return true;
        }));
        writer->finish();
        EXPECT_EQ(lastDone, 2);

        auto book = exchange::WorkbookReader::open(path);
        const exchange::Sheet sheet = book->sheet(0);
        EXPECT_EQ(sheet.columns, data.printRecords.fieldNames());
        ASSERT_EQ(sheet.rows.size(), 2u);
        const int date = data.printRecords.fieldIndex("年月日"), amount = data.printRecords.fieldIndex("金额"),
                  account = data.printRecords.fieldIndex("收款人账号");
        const QVariant readDate = sheet.rows[1][size_t(date)];
        // The date may read back as a date-time or as a date, so only its date part is compared.
        EXPECT_EQ(readDate.typeId() == QMetaType::QDateTime ? readDate.toDateTime().date() : readDate.toDate(),
                  QDate(2024, 5, 2));
        EXPECT_EQ(sheet.rows[1][size_t(amount)], QVariant(1234.5));
        EXPECT_EQ(sheet.rows[1][size_t(account)], QVariant(QString("0012")));
        EXPECT_EQ(sheet.rows[0][size_t(date)], QVariant(QString("2024-5-3x")));
    }
}

TEST_P(ExportRecords, StoppingLeavesNoFile)
{
    const QString path = dir.path("stopped.xlsx");
    {
        // The writer lives in its own scope so that it is destroyed before the file check;
        // stopping must leave no file behind.
        auto writer = exchange::WorkbookWriter::create(path, "Sheet1");
        // The callback returns false once one record is done, and writeRecords then returns false.
        EXPECT_FALSE(exchange::writeRecords(data.printRecords, *writer, [](int done) { return done < 1; }));
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
