// Another program reads what we write: LibreOffice, when it is installed,
// converts our workbooks to CSV and the cells must be ours.
#include "WorkbookTestFiles.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        const QString out = dir.filePath(QStringLiteral("csv") + QString::fromLatin1(suffix));
        QProcess convert;
        // Field separator 44 (comma), text delimiter 34 (quote), character set 76 (UTF-8).
        // A profile of its own, so a LibreOffice already running elsewhere does not take the job.
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                out, book});
        ASSERT_TRUE(convert.waitForFinished(120000)) << suffix;
        const QString csv = QString::fromUtf8(fileBytes(out + QStringLiteral("/book.csv")));
        EXPECT_EQ(csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts).replaceInStrings(QStringLiteral("\r"), QString()),
                  expected)
            << suffix << ": " << csv.toStdString();
    }
}
