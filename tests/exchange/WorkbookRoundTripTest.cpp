// What the writers put down, the readers give back, for both kinds of workbook.
#include "WorkbookTestFiles.h"
#include "exchange/Workbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The parameter is the file suffix, so each test runs once for .xlsx and once for .xls; the suffix
// chooses the kind of workbook written.
class RoundTrip : public ::testing::TestWithParam<const char *> {
protected:
    // Each test writes into its own temporary directory: base plus suffix, for example "账户" +
    // ".xls".
    QString file(const QString &base) const { return dir.filePath(base + QString::fromLatin1(GetParam())); }
    QTemporaryDir dir;
};

// Used as a plain date cell and as the start of the 350 descending dates.
const QDate kDay(2026, 12, 31);

} // namespace

TEST_P(RoundTrip, CellsOfEveryKindComeBackAsWritten)
{
    const QString path = file(QStringLiteral("账户"));
    // Row 0 is the header; on reading, every data row is padded to the header's seven columns, and
    // 1900-02-28 and 1900-03-01 lie on either side of the day that spreadsheet serials count as
    // 1900-02-29.
    const Rows written = {
        {QStringLiteral("收款人名称"), QString(), QStringLiteral(" 金额 "), QStringLiteral("日期"), QStringLiteral("时间"),
         QVariant(), QStringLiteral("备注")},
        {QStringLiteral("中国工商银行北京分行"), QStringLiteral("他说\"好\"，'行'"), 1234567.89, kDay,
         QDateTime(QDate(2024, 2, 29), QTime(8, 30, 15)), QVariant(), QStringLiteral("末列")},
        // Empty cells in the middle of a row, a number of each C++ kind.
        {QVariant(), QString(), 0.1, QDate(1900, 3, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 1)), 42, qint64(-7)},
        {QStringLiteral("第一行\n第二行\t制表"), QStringLiteral("  前后有空格  "), -42.5, QDate(1900, 2, 28),
         QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), 1e15, 123456789012.0},
        // Before 1900 no serial exists: such a date is kept as its text.
        {QStringLiteral("𠀀𠀁 surrogates"), QStringLiteral("控制\x01字符"), 0, QDate(1899, 1, 2), QVariant(),
         QVariant(), -0.000123},
        {},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("空行之后")},
        // A moment is kept to the nearest second.
        {QVariant(), QVariant(), QVariant(), QVariant(), QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59, 700))},
        {QVariant(), QString()}, // rows empty at the end are dropped
        {},
    };
    // The sheet name contains ':' and '/', and both come back as '_'.
    writeWorkbook(path, written, QStringLiteral("账户:一/二"));

    auto reader = WorkbookReader::open(path);
    EXPECT_EQ(reader->sheetNames(), QStringList{QStringLiteral("账户_一_二")});
    const Sheet sheet = reader->sheet(0);
    EXPECT_EQ(sheet.name, QStringLiteral("账户_一_二"));
    // Empty header cells are named F plus their 1-based column (F2 and F6), and " 金额 " comes back
    // trimmed, while spaces inside data cells are kept.
    EXPECT_EQ(sheet.columns, (QStringList{QStringLiteral("收款人名称"), QStringLiteral("F2"), QStringLiteral("金额"),
                                          QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("F6"),
                                          QStringLiteral("备注")}));
    // Compared with what was written, the header row is gone, empty strings read as null, the
    // integers 42, -7 and 0 read as doubles, the 1899 date reads as its ISO text, the middle empty
    // row reads as seven nulls, 23:59:59.700 rounds into the next day, and the two trailing empty
    // rows are dropped.
    const Rows expected = {
        {QStringLiteral("中国工商银行北京分行"), QStringLiteral("他说\"好\"，'行'"), 1234567.89, kDay,
         QDateTime(QDate(2024, 2, 29), QTime(8, 30, 15)), QVariant(), QStringLiteral("末列")},
        {QVariant(), QVariant(), 0.1, QDate(1900, 3, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 1)), 42.0, -7.0},
        {QStringLiteral("第一行\n第二行\t制表"), QStringLiteral("  前后有空格  "), -42.5, QDate(1900, 2, 28),
         QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), 1e15, 123456789012.0},
        {QStringLiteral("𠀀𠀁 surrogates"), QStringLiteral("控制\x01字符"), 0.0, QStringLiteral("1899-01-02"), QVariant(),
         QVariant(), -0.000123},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("空行之后")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QDateTime(QDate(2026, 1, 2), QTime(0, 0)), QVariant(), QVariant()},
    };
    ASSERT_EQ(sheet.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(sheet.rows[r].size(), expected[r].size()) << r;
        for (size_t c = 0; c < expected[r].size(); ++c) {
            const QVariant &got = sheet.rows[r][c];
            const QVariant &want = expected[r][c];
            // Types are compared first because QVariant compares numbers of different types by
            // value, so 42 would equal 42.0.
            EXPECT_EQ(got.typeId(), want.typeId()) << "row " << r << " column " << c;
            EXPECT_EQ(got, want) << "row " << r << " column " << c << ": " << got.toString().toStdString();
        }
    }
}

TEST_P(RoundTrip, ThreeHundredRowsAndAHeaderOnlySheet)
{
    const QString path = file(QStringLiteral("many"));
    Rows written = {{QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("日期")}};
    for (int i = 0; i < 350; ++i)
        written.push_back({i + 1, QStringLiteral("单位%1").arg(i % 40), i * 100.25, kDay.addDays(-i)});
    writeWorkbook(path, written);
    const Sheet sheet = readFirstSheet(path);
    ASSERT_EQ(sheet.rows.size(), 350u);
    for (int i = 0; i < 350; ++i) {
        const auto &row = sheet.rows[size_t(i)];
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], double(i + 1));
        EXPECT_EQ(row[1], QStringLiteral("单位%1").arg(i % 40));
        EXPECT_EQ(row[2], i * 100.25);
        // 350 consecutive days counting back from 2026-12-31.
        EXPECT_EQ(row[3], kDay.addDays(-i));
    }

    const QString headerOnly = file(QStringLiteral("header"));
    // A header with no data gives the column names and no rows.
    writeWorkbook(headerOnly, {{QStringLiteral("甲"), QStringLiteral("乙")}});
    const Sheet names = readFirstSheet(headerOnly);
    EXPECT_EQ(names.columns, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_TRUE(names.rows.empty());

    const QString nothing = file(QStringLiteral("empty"));
    // With no rows and an empty sheet name, the reader sees one empty sheet named Sheet1; indexes
    // 1 and -1 are out of range and throw.
    writeWorkbook(nothing, {}, QString());
    auto reader = WorkbookReader::open(nothing);
    EXPECT_EQ(reader->sheetNames(), QStringList{QStringLiteral("Sheet1")});
    const Sheet none = reader->sheet(0);
    EXPECT_TRUE(none.columns.isEmpty());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_THROW(reader->sheet(1), WorkbookError);
    EXPECT_THROW(reader->sheet(-1), WorkbookError);
}

TEST_P(RoundTrip, TextLongerThanACellIsRefusedWithItsPlace)
{
    const QString path = file(QStringLiteral("long"));
    auto writer = WorkbookWriter::create(path, QStringLiteral("长"));
    writer->addRow({QStringLiteral("名称")});
    // FreeXL cannot read a text spread over more than two records of the
    // shared string table; the full-length text is checked in XlsWriterTest.
    const int longest = QString::fromLatin1(GetParam()) == QLatin1String(".xls") ? 4000 : 32767;
    writer->addRow({QString(longest, QChar(u'长'))});
    try {
        // The row is refused whole: its first cell is not left behind.
        writer->addRow({QStringLiteral("不留"), QString(32768, QLatin1Char('x'))});
        FAIL() << "no refusal";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("第3行第2列"))) << e.what();
    }
    // Written after the refusal, this row takes row 3, so the reader sees two data rows.
    writer->addRow({QVariant(), QStringLiteral("下一行")});
    writer->finish();
    const Sheet sheet = readFirstSheet(path);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0][0], QString(longest, QChar(u'长')));
    // The leading empty cell comes back as a null QVariant.
    EXPECT_EQ(sheet.rows[1], (std::vector<QVariant>{QVariant(), QStringLiteral("下一行")}));
}

// A workbook is written whole or not at all: the target keeps its old bytes
// until finish(), a writer given up leaves nothing, a failed finish neither.
TEST_P(RoundTrip, AFailedOrAbandonedWriteLeavesTheFolderAsItWas)
{
    const QString path = file(QStringLiteral("old"));
    writeBytes(path, "old contents");
    {
        auto writer = WorkbookWriter::create(path, QStringLiteral("数据"));
        writer->addRow({QStringLiteral("名称")});
        // Rows are not written into the target before finish.
        EXPECT_EQ(fileBytes(path), "old contents");
    }
    EXPECT_EQ(fileBytes(path), "old contents");
    // Only the target is left in the folder, hidden files included, so the abandoned writer's work
    // file is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    // The folder goes away between the first row and the end.
    const QString sub = dir.filePath(QStringLiteral("sub"));
    QDir().mkpath(sub);
    auto writer = WorkbookWriter::create(sub + QStringLiteral("/book") + QString::fromLatin1(GetParam()), QString());
    writer->addRow({QStringLiteral("名称")});
    QDir(sub).removeRecursively();
    // finish fails because the folder has gone, and it does not recreate the folder.
    EXPECT_THROW(writer->finish(), WorkbookError);
    EXPECT_FALSE(QFileInfo::exists(sub));

    // No folder, or a file where the folder should be: refused at once.
    for (const QString &bad : {dir.filePath(QStringLiteral("missing/book")), path + QStringLiteral("/book")}) {
        try {
            WorkbookWriter::create(bad + QString::fromLatin1(GetParam()), QString());
            ADD_FAILURE() << bad.toStdString();
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("不能"))) << e.what();
        }
    }
    EXPECT_EQ(fileBytes(path), "old contents");

    // A directory in the target's place: the rename fails, the work file goes.
    const QString blocked = dir.filePath(QStringLiteral("blocked")) + QString::fromLatin1(GetParam());
    // A non-empty directory sits where the target should go, so renaming the finished file onto it
    // fails.
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    auto blockedWriter = WorkbookWriter::create(blocked, QString());
    blockedWriter->addRow({1});
    EXPECT_THROW(blockedWriter->finish(), WorkbookError);
    // QDir::Files lists no directories, so only the old file shows and the work file was removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    // A finished write does replace the old bytes.
    writeWorkbook(path, {{QStringLiteral("新")}});
    EXPECT_EQ(readFirstSheet(path).columns, QStringList{QStringLiteral("新")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

// The name generator drops the leading dot, because gtest test names may not contain '.'; the
// tests end in xlsx and xls.
INSTANTIATE_TEST_SUITE_P(Workbook, RoundTrip, ::testing::Values(".xlsx", ".xls"),
                         [](const auto &info) { return std::string(info.param + 1); });

TEST(WorkbookWriter, TheNameChoosesTheKindAndTheBytesTellItBack)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        const char *start;
    } cases[] = {
        {"a.xlsx", "PK\x03\x04"},
        {"b.XLSX", "PK\x03\x04"},
        {"c.xls", "\xD0\xCF\x11\xE0"},
        {"d.csv", "\xD0\xCF\x11\xE0"},
        {"e.xlsx.bak", "\xD0\xCF\x11\xE0"},
    };
    // Only a name ending in .xlsx, in any letter case, gets the zip local-file signature; .xls,
    // .csv and .xlsx.bak all get the compound-file signature.
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWorkbook(path, {{QStringLiteral("名称")}, {QStringLiteral("值")}});
        EXPECT_TRUE(fileBytes(path).startsWith(c.start)) << c.name;
        // Renamed to the other kind's suffix, it is still read by its bytes.
        const QString renamed = path + (QByteArray(c.start).startsWith("PK") ? ".xls" : ".xlsx");
        QFile::rename(path, renamed);
        // The first data row holds "值", because "名称" is taken as the header.
        EXPECT_EQ(readFirstSheet(renamed).rows.at(0).at(0), QStringLiteral("值")) << c.name;
    }
}

TEST(WorkbookWriter, XlsStopsAtItsRowLimitAndNamesTheWayOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.xls"));
    auto writer = WorkbookWriter::create(path, QStringLiteral("数据"));
    // 65536 rows of eight cells, the header row included, is the .xls row maximum.
    for (int r = 0; r < 65536; ++r)
        writer->addRow({r, double(r) / 4, QStringLiteral("第%1行").arg(r % 7), r, r * 2, r * 3, r * 4, r * 5});
    try {
        writer->addRow({65536});
        FAIL() << "row 65537 taken";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("65536"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral(".xlsx"))) << e.what();
    }
    // 257 cells is one more than the 256 columns an .xls sheet allows.
    EXPECT_THROW(writer->addRow(std::vector<QVariant>(257, 1)), WorkbookError);
    // All 65536 rows, past the size where the compound file needs more FAT
    // sectors than its header lists.
    writer->finish();
    // The header lists 109 FAT sectors, each covering 128 sectors of 512 bytes: 109 × 128 × 512 =
    // 7,143,424 bytes.
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const Sheet sheet = readFirstSheet(path);
    // 65535 data rows, because the first written row (r = 0) is read as the header.
    ASSERT_EQ(sheet.rows.size(), 65535u);
    const auto &last = sheet.rows.back();
    EXPECT_EQ(last[0], 65535.0);
    // 65535 % 7 = 1 gives 第1行, and last[7] is 65535 × 5 = 327675.
    EXPECT_EQ(last[2], QStringLiteral("第%1行").arg(65535 % 7));
    EXPECT_EQ(last[7], 65535.0 * 5);
}
