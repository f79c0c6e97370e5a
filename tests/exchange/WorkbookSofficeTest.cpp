// Another program reads what we write: LibreOffice, when it is installed,
// converts our workbooks to CSV and the cells must be ours.
#include "WorkbookTestFiles.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The workbook as LibreOffice's CSV lines, empty when it could not convert.
QStringList csvLines(const QString &soffice, const QTemporaryDir &dir, const QString &book)
{
    const QString out = dir.filePath(QStringLiteral("csv-") + QFileInfo(book).fileName());
    QProcess convert;
    // A profile of its own, so a LibreOffice already running elsewhere does
    // not take the job; field separator 44 (comma), text delimiter 34
    // (quote), character set 76 (UTF-8).
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"), out,
                            book});
    if (!convert.waitForFinished(120000))
        return {};
    const QString csv = QString::fromUtf8(fileBytes(out + QLatin1Char('/') + QFileInfo(book).completeBaseName()
                                                    + QStringLiteral(".csv")));
    return csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts).replaceInStrings(QStringLiteral("\r"), QString());
}

} // namespace

TEST(WorkbookSoffice, LibreOfficeReadsOurCellsOfBothKinds)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const Rows rows = {
        {QStringLiteral("收款人"), QStringLiteral("金额"), QStringLiteral("日期"), QStringLiteral("备注")},
        {QStringLiteral("中国工商银行"), 1234567.89, QDate(2026, 12, 31), QStringLiteral("他说\"好\"")},
        {QStringLiteral("建设银行"), -0.5, QDate(2000, 2, 29), QVariant()},
        {QVariant(), 42, QVariant(), QStringLiteral("末")},
    };
    const QStringList expected = {
        QStringLiteral("收款人,金额,日期,备注"),
        QStringLiteral("中国工商银行,1234567.89,2026-12-31,\"他说\"\"好\"\"\""),
        QStringLiteral("建设银行,-0.5,2000-02-29,"),
        QStringLiteral(",42,,末"),
    };
    for (const char *suffix : {".xls", ".xlsx"}) {
        const QString book = dir.filePath(QStringLiteral("book") + QString::fromLatin1(suffix));
        writeWorkbook(book, rows);
        EXPECT_EQ(csvLines(soffice, dir, book), expected) << suffix;
    }
}

// FreeXL cannot read texts spread over three or more records of the shared
// string table; LibreOffice reads ours whole.
TEST(WorkbookSoffice, LibreOfficeReadsLongTextsAcrossContinueRecords)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    Rows rows = {{QStringLiteral("文字")}};
    QStringList expected = {QStringLiteral("文字")};
    for (int i = 0; i < 8; ++i) {
        const QString text = QString(2000 + 3777 * i, QChar(i % 2 ? u'汉' : u'a')) + QString::number(i);
        rows.push_back({text});
        expected << text;
    }
    rows.push_back({QString(32767, QChar(u'长'))});
    expected << QString(32767, QChar(u'长'));
    const QString book = dir.filePath(QStringLiteral("long.xls"));
    writeWorkbook(book, rows);
    const QStringList lines = csvLines(soffice, dir, book);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines.at(i) == expected.at(i)) << i << ": " << lines.at(i).size() << " characters";
}

// A full sheet of 65536 rows makes a file past 7 MB, whose FAT sectors no
// longer fit the header's list and go on in DIFAT sectors.
TEST(WorkbookSoffice, LibreOfficeReadsAFullXlsSheetPastTheHeadersFatList)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("full.xls"));
    auto writer = exchange::WorkbookWriter::create(book, QStringLiteral("数据"));
    for (int r = 0; r < 65536; ++r)
        writer->addRow({r, double(r) / 4, QStringLiteral("第%1行").arg(r % 7), r, r * 2, r * 3, r * 4, r * 5});
    writer->finish();
    ASSERT_GT(QFileInfo(book).size(), 109 * 128 * 512);
    const QStringList lines = csvLines(soffice, dir, book);
    ASSERT_EQ(lines.size(), 65536);
    EXPECT_EQ(lines.at(1), QStringLiteral("1,0.25,第1行,1,2,3,4,5"));
    EXPECT_EQ(lines.back(), QStringLiteral("65535,16383.75,第1行,65535,131070,196605,262140,327675"));
}
