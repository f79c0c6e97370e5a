/*
 * Tests the PDF archive helpers against real files in a temporary directory. copyPath turns an app
 * directory and a serial into a year/month path, or an empty string when the serial does not
 * parse. isOn, setOn and switchFile keep an on/off marker beside a template record. writeCopy
 * renders a draw list already sent to a printer into a PDF on that printer's page, and returns an
 * error text when the path cannot be made. setOn and writeCopy give a false value on success,
 * which is why ASSERT_FALSE guards them.
 */
#include "print/PdfArchive.h"

#include "print/PrintEngine.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PdfArchive, CopiesAreFiledByTheDateInTheirSerial)
{
    const AppDir app("/office/");
    EXPECT_EQ(archive::copyPath(app, "20240305_0001"), "/office/archive/2024/03/20240305_0001.pdf");
    EXPECT_EQ(archive::copyPath(app, "20241231_0012"), "/office/archive/2024/12/20241231_0012.pdf");
    // Each rejected serial yields an empty QString rather than a path: empty, non-digits, month
    // 13, one carrying directory separators, and one digit short.
    for (const char *bad : {"", "abc", "20241331_0001", "20240305/../../x", "2024030"})
        EXPECT_EQ(archive::copyPath(app, bad), QString()) << bad;
}

TEST(PdfArchive, TheSwitchLivesBesideTheRecordAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath("转账支票.dat");
    QFile record(dat);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    // Filling the record with one repeated byte lets the final read detect any change the switch
    // made to it.
    record.write(QByteArray(TemplateRecord::RecordSize, '\x5a'));
    record.close();

    EXPECT_FALSE(archive::isOn(dat));
    ASSERT_FALSE(archive::setOn(dat, true));
    EXPECT_TRUE(archive::isOn(dat));
    // The switch is a sibling file with the record's base name and a .pdfcopy suffix, so a
    // non-ASCII name has to survive the rename.
    EXPECT_EQ(archive::switchFile(dat), dir.filePath("转账支票.pdfcopy"));
    ASSERT_FALSE(archive::setOn(dat, false));
    EXPECT_FALSE(archive::isOn(dat));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray(TemplateRecord::RecordSize, '\x5a'));
}

TEST(PdfArchive, ACopyIsWhatWentToPaperOrIsNotWrittenAtAll)
{
    QTemporaryDir dir;
    BillContent bill;
    BillItem payee;
    payee.text = "甲公司";
    payee.rect = QRect(100, 100, 300, 21);
    payee.font = QFont("AR PL UMing CN");
    payee.font.setPointSize(12);
    bill.items(ItemGroup::Payee).append(payee);

    // The paper: a bill turned on its own paper, at a printer's resolution,
    // with margins the printer cannot print in.
    QPrinter paper(QPrinter::HighResolution);
    paper.setOutputFormat(QPrinter::PdfFormat);
    paper.setOutputFileName(dir.filePath("paper.pdf"));
    paper.setResolution(600);
    // An 80 × 240 mm page turned landscape lies 240 mm across and 80 mm tall; the copy is checked
    // for the same size after converting points to millimetres (× 25.4 / 72).
    paper.setPageSize(QPageSize(QSizeF(80, 240), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    paper.setPageOrientation(QPageLayout::Landscape);
    paper.setPageMargins(QMarginsF(4, 3, 4, 3), QPageLayout::Millimeter);
    // The list is built once against the real printer with margins 50 and -20, and the same list
    // feeds both the paper and the copy, so their word positions can be compared directly.
    const DrawList list = printerDrawList(paper, bill, 50, -20);
    printDrawList(paper, list);

    const QString path = dir.filePath("archive/2024/03/20240305_0001.pdf");
    ASSERT_FALSE(archive::writeCopy(path, paper, list));
    // readPdfWords gives one entry per page, with its size in points and each word's box.
    const auto printed = readPdfWords(dir.filePath("paper.pdf")), kept = readPdfWords(path);
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0].width * 25.4 / 72, 240, 0.5);
    EXPECT_NEAR(kept[0].height * 25.4 / 72, 80, 0.5);
    ASSERT_EQ(kept[0].words.size(), 1u);
    ASSERT_EQ(printed[0].words.size(), 1u);
    EXPECT_EQ(kept[0].words[0].text, "甲公司");
    // Matching the printed word within 0.01 pt means writeCopy must reproduce the printer's margin
    // offset rather than draw from the page corner.
    EXPECT_NEAR(kept[0].words[0].xMin, printed[0].words[0].xMin, 0.01);
    EXPECT_NEAR(kept[0].words[0].yMin, printed[0].words[0].yMin, 0.01);
    EXPECT_NEAR(kept[0].words[0].yMax, printed[0].words[0].yMax, 0.01);

    // A file standing where the month's folder should be: reported, nothing left behind.
    QFile blocker(dir.filePath("archive/2024/04"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = dir.filePath("archive/2024/04/20240401_0001.pdf");
    const auto error = archive::writeCopy(blocked, paper, list);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("PDF副本未能保存"));
    // Only 03 from the first copy and the blocking file 04 remain, so the failed write created no
    // folder or file.
    EXPECT_EQ(QDir(dir.filePath("archive/2024")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"03", "04"}));
}

} // namespace
