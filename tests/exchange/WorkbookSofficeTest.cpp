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
