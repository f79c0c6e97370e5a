#include "print/PdfArchive.h"

#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PdfArchive, CopiesAreFiledByTheDateInTheirSerial)
{
    const AppDir app("/office/");
    EXPECT_EQ(archive::copyPath(app, "20240305_0001"), "/office/archive/2024/03/20240305_0001.pdf");
    EXPECT_EQ(archive::copyPath(app, "20241231_0012"), "/office/archive/2024/12/20241231_0012.pdf");
    for (const char *bad : {"", "abc", "20241331_0001", "20240305/../../x", "2024030"})
        EXPECT_EQ(archive::copyPath(app, bad), QString()) << bad;
}

TEST(PdfArchive, TheSwitchLivesBesideTheRecordAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath("转账支票.dat");
    QFile record(dat);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(QByteArray(DanJuCanShu::RecordSize, '\x5a'));
    record.close();

    EXPECT_FALSE(archive::isOn(dat));
    ASSERT_FALSE(archive::setOn(dat, true));
    EXPECT_TRUE(archive::isOn(dat));
    EXPECT_EQ(archive::switchFile(dat), dir.filePath("转账支票.pdfcopy"));
    ASSERT_FALSE(archive::setOn(dat, false));
    EXPECT_FALSE(archive::isOn(dat));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray(DanJuCanShu::RecordSize, '\x5a'));
}

TEST(PdfArchive, ACopyHoldsTheBillOnTheTemplatesPaperOrIsNotWrittenAtAll)
{
    QTemporaryDir dir;
    DanJuCanShu record;
    record.set_Paper_Width(2400);
    record.set_Paper_Height(800);
    BillContent bill;
    BillItem payee;
    payee.text = "甲公司";
    payee.rect = QRect(100, 100, 300, 21);
    payee.font = QFont("AR PL UMing CN");
    payee.font.setPointSize(12);
    bill.items(ItemGroup::skr).append(payee);

    const QString path = dir.filePath("archive/2024/03/20240305_0001.pdf");
    ASSERT_FALSE(archive::writeCopy(path, bill, record));
    const auto pages = readPdfWords(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width * 25.4 / 72, 240, 0.5);
    ASSERT_EQ(pages[0].words.size(), 1u);
    EXPECT_EQ(pages[0].words[0].text, "甲公司");

    // A file standing where the month's folder should be: reported, nothing left behind.
    QFile blocker(dir.filePath("archive/2024/04"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = dir.filePath("archive/2024/04/20240401_0001.pdf");
    const auto error = archive::writeCopy(blocked, bill, record);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("PDF副本未能保存"));
    EXPECT_EQ(QDir(dir.filePath("archive/2024")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"03", "04"}));
}

} // namespace
