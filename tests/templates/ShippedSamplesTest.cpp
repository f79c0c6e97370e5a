/*
 * Checks the templates shipped with the program, in an app folder that holds them. It covers the
 * transfer cheque that opens first when no node is saved, with its items, picture and digit boxes.
 * It also checks the other samples of the same bank, the search glyph and the template list, and
 * that every sample lies within the valid ranges.
 */
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"
#include "templates/Jpeg.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QStringList names(const TemplateRecord &rec, ItemGroup g)
{
    // Collects the names of items 1 to count of group g, in order.
    QStringList out;
    for (int k = 1; k <= rec.count(g); ++k)
        out << rec.name(g, k);
    return out;
}

} // namespace

// The transfer cheque a new user opens first (index 1 when no Dj_No.txt).
TEST(ShippedSamples, TransferChequeHasItsItemsOverItsPicture)
{
    TestAppDir dir;
    EXPECT_FALSE(QFile::exists(dir.path("danju/Dj_No.txt")));
    // Without Dj_No.txt the catalogue falls back to node 1, the first bill of the first bank.
    catalogue::LastTemplateNode no = catalogue::readLastTemplateNode(dir.appDir());
    ASSERT_TRUE(no.ok());
    auto node = catalogue::nodeAt(no.index);
    ASSERT_TRUE(node && node->isBill());
    ASSERT_EQ(node->bank, "新版支票");
    ASSERT_EQ(node->bill, "转账支票");

    TemplateRecord rec;
    QString dat = catalogue::templatePath(dir.appDir(), node->bank, node->bill, ".dat");
    ASSERT_TRUE(QFile::exists(dat));
    // loadTemplateRecord returns nothing on success.
    ASSERT_FALSE(loadTemplateRecord(dat, rec));

    EXPECT_EQ(names(rec, ItemGroup::Payee), QStringList({"收款人全称", "金额大写", "金额", "用途"}));
    EXPECT_EQ(names(rec, ItemGroup::Remitter),
              QStringList({"汇出银行", "汇出账号", "年大写", "月大写", "日大写", "年", "月", "日"}));
    EXPECT_EQ(rec.digitBoxes1Count(), 12);
    EXPECT_GE(rec.passwordBoxes1Count(), 1);
    EXPECT_LE(rec.passwordBoxes1Count(), TemplateRecord::PasswordBoxCapacity);
    EXPECT_GE(rec.payeePickSetCount(), 1);
    EXPECT_EQ(rec.payeePickSetName(1), "收款人全称");
    EXPECT_GE(rec.remitterPickSetCount(), 1);
    EXPECT_EQ(rec.remitterPickSetName(1), "汇出银行");
    // The paper is 2400 by 800, fed horizontally with no margin correction. Flags 61 and 63 are
    // set, and every payee and remitter item is shown.
    EXPECT_EQ(rec.paperWidth(), 2400);
    EXPECT_EQ(rec.paperHeight(), 800);
    EXPECT_TRUE(rec.feedHorizontal());
    EXPECT_EQ(rec.leftMargin(), 0);
    EXPECT_EQ(rec.topMargin(), 0);
    EXPECT_TRUE(rec.printFlag(61));
    EXPECT_TRUE(rec.printFlag(63));
    for (int k = 1; k <= rec.payeeCount(); ++k)
        EXPECT_TRUE(rec.shown(ItemGroup::Payee, k)) << k;
    for (int k = 1; k <= rec.remitterCount(); ++k)
        EXPECT_TRUE(rec.shown(ItemGroup::Remitter, k)) << k;
    EXPECT_EQ(rec.digitBoxes1Font(1).Name, "宋体");
    EXPECT_EQ(rec.digitBoxes1Font(12).Size, 12);

    // Every item lies on the picture, and the digit boxes run left to right.
    auto picture = loadJpeg(catalogue::templatePath(dir.appDir(), node->bank, node->bill, ".jpg"));
    ASSERT_TRUE(picture);
    // The picture must be within one pixel of qRound(240 * 3.78) by qRound(80 * 3.78).
    EXPECT_NEAR(picture->width(), qRound(240 * 3.78), 1);
    EXPECT_NEAR(picture->height(), qRound(80 * 3.78), 1);
    const QRect area(0, 0, picture->width(), picture->height());
    for (ItemGroup g : AllItemGroups) {
        for (int k = 1; k <= rec.count(g); ++k) {
            // Using placedRect means items that borrow the first item's size are tested at the
            // size they print at. Each must fit inside the picture and be at least 9 by 12.
            ItemRect r = rec.placedRect(g, k);
            EXPECT_TRUE(area.contains(QRect(r.Left, r.Top, r.Width, r.Height)))
                << int(g) << " " << k;
            EXPECT_GE(r.Width, 9);
            EXPECT_GE(r.Height, 12);
        }
    }
    // Each box must start right of the previous box's last column, Left + Width - 1, so no two
    // boxes overlap.
    for (int k = 2; k <= rec.digitBoxes1Count(); ++k)
        EXPECT_GT(rec.digitBoxes1Rect(k).Left, rec.digitBoxes1Rect(k - 1).Left + rec.digitBoxes1Rect(k - 1).Width - 1);
}

TEST(ShippedSamples, OtherSamplesAndPickPictureLoad)
{
    TestAppDir dir;
    for (const char *bill : {"现金支票", "无存根支票", "背书"}) {
        TemplateRecord rec;
        QString dat = catalogue::templatePath(dir.appDir(), "新版支票", QString::fromUtf8(bill), ".dat");
        // These samples are read raw with readTemplateRecordFile. Each must hold at least one
        // payee or remitter item and have a picture that decodes.
        ASSERT_FALSE(readTemplateRecordFile(dat, rec)) << bill;
        EXPECT_GT(rec.payeeCount() + rec.remitterCount(), 0) << bill;
        EXPECT_TRUE(loadJpeg(catalogue::templatePath(dir.appDir(), "新版支票", QString::fromUtf8(bill), ".jpg")))
            << bill;
    }
    QImage glyph(dir.path("search.bmp"));
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    QFile list(dir.path("danju/danju.list"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The shipped list has one CRLF line per catalogue node.
    EXPECT_EQ(list.readAll().count("\r\n"), catalogue::nodeCount());
}

TEST(ShippedSamples, EverySampleLiesWithinTheValidRangesAndShowsItsOwnFonts)
{
    TestAppDir dir;
    for (const char *bill : {"转账支票", "现金支票", "无存根支票", "背书"}) {
        SCOPED_TRACE(bill);
        const QString dat = catalogue::templatePath(dir.appDir(), "新版支票", QString::fromUtf8(bill), ".dat");
        QFile file(dat);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TemplateRecord rec;
        // Equal bytes after loadTemplateRecord show that nothing in the sample needed clamping.
        ASSERT_FALSE(loadTemplateRecord(dat, rec));
        EXPECT_FALSE(rec.outOfRangeNote());
        EXPECT_EQ(rec.bytes(), file.readAll());
        // Every item shown has a font of its own; the attached digit boxes
        // take theirs from their own first font entry.
        for (ItemGroup g : AllItemGroups)
            for (int k = 1; k <= rec.count(g); ++k) {
                // shownFont gives the font an item prints with, which for later items may be the
                // group's first entry.
                EXPECT_FALSE(rec.shownFont(g, k).Name.isEmpty()) << int(g) << " " << k;
                EXPECT_GT(rec.shownFont(g, k).Size, 0) << int(g) << " " << k;
            }
    }
}
