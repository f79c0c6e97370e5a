#include "templates/Catalogue.h"
#include "templates/DanJuCanShu.h"
#include "templates/Jpeg.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QStringList names(const DanJuCanShu &rec, ItemGroup g)
{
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
    catalogue::DjNo no = catalogue::readDjNo(dir.appDir());
    ASSERT_TRUE(no.ok());
    auto node = catalogue::nodeAt(no.index);
    ASSERT_TRUE(node && node->isBill());
    ASSERT_EQ(node->bank, "新版支票");
    ASSERT_EQ(node->bill, "转账支票");

    DanJuCanShu rec;
    QString dat = catalogue::templatePath(dir.appDir(), node->bank, node->bill, ".dat");
    ASSERT_TRUE(QFile::exists(dat));
    ASSERT_FALSE(Read_Danju_CanShu(dat, rec));

    EXPECT_EQ(names(rec, ItemGroup::skr), QStringList({"收款人全称", "金额大写", "金额", "用途"}));
    EXPECT_EQ(names(rec, ItemGroup::hkr),
              QStringList({"汇出银行", "汇出账号", "年大写", "月大写", "日大写", "年", "月", "日"}));
    EXPECT_EQ(rec.XiaoXie1_Count(), 12);
    EXPECT_GE(rec.Mima1_Count(), 1);
    EXPECT_LE(rec.Mima1_Count(), DanJuCanShu::MimaCapacity);
    EXPECT_GE(rec.skr_Select_Count(), 1);
    EXPECT_EQ(rec.skr_Select_Name(1), "收款人全称");
    EXPECT_GE(rec.hkr_Select_Count(), 1);
    EXPECT_EQ(rec.hkr_Select_Name(1), "汇出银行");
    EXPECT_EQ(rec.Paper_Width(), 2400);
    EXPECT_EQ(rec.Paper_Height(), 800);
    EXPECT_TRUE(rec.feedHorizontal());
    EXPECT_EQ(rec.Left_Margin(), 0);
    EXPECT_EQ(rec.Top_Margin(), 0);
    EXPECT_TRUE(rec.Print_Flag(61));
    EXPECT_TRUE(rec.Print_Flag(63));
    for (int k = 1; k <= rec.skr_Count(); ++k)
        EXPECT_TRUE(rec.shown(ItemGroup::skr, k)) << k;
    for (int k = 1; k <= rec.hkr_Count(); ++k)
        EXPECT_TRUE(rec.shown(ItemGroup::hkr, k)) << k;
    EXPECT_EQ(rec.XiaoXie1_Font(1).Name, "宋体");
    EXPECT_EQ(rec.XiaoXie1_Font(12).Size, 12);

    // Every item lies on the picture, and the digit boxes run left to right.
    auto picture = loadJpeg(catalogue::templatePath(dir.appDir(), node->bank, node->bill, ".jpg"));
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->width(), qRound(240 * 3.78), 1);
    EXPECT_NEAR(picture->height(), qRound(80 * 3.78), 1);
    const QRect area(0, 0, picture->width(), picture->height());
    for (ItemGroup g : AllItemGroups) {
        for (int k = 1; k <= rec.count(g); ++k) {
            ItemRect r = rec.placedRect(g, k);
            EXPECT_TRUE(area.contains(QRect(r.Left, r.Top, r.Width, r.Height)))
                << int(g) << " " << k;
            EXPECT_GE(r.Width, 9);
            EXPECT_GE(r.Height, 12);
        }
    }
    for (int k = 2; k <= rec.XiaoXie1_Count(); ++k)
        EXPECT_GT(rec.XiaoXie1_Rect(k).Left, rec.XiaoXie1_Rect(k - 1).Left + rec.XiaoXie1_Rect(k - 1).Width - 1);
}

TEST(ShippedSamples, OtherSamplesAndPickPictureLoad)
{
    TestAppDir dir;
    for (const char *bill : {"现金支票", "无存根支票", "背书"}) {
        DanJuCanShu rec;
        QString dat = catalogue::templatePath(dir.appDir(), "新版支票", QString::fromUtf8(bill), ".dat");
        ASSERT_FALSE(readDanJuCanShuFile(dat, rec)) << bill;
        EXPECT_GT(rec.skr_Count() + rec.hkr_Count(), 0) << bill;
        EXPECT_TRUE(loadJpeg(catalogue::templatePath(dir.appDir(), "新版支票", QString::fromUtf8(bill), ".jpg")))
            << bill;
    }
    QImage glyph(dir.path("search.bmp"));
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    QFile list(dir.path("danju/danju.list"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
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
        DanJuCanShu rec;
        ASSERT_FALSE(Read_Danju_CanShu(dat, rec));
        EXPECT_FALSE(rec.outOfRangeNote());
        EXPECT_EQ(rec.bytes(), file.readAll());
        // Every item shown has a font of its own; the attached digit boxes
        // take theirs from their own first font entry.
        for (ItemGroup g : AllItemGroups)
            for (int k = 1; k <= rec.count(g); ++k) {
                EXPECT_FALSE(rec.shownFont(g, k).Name.isEmpty()) << int(g) << " " << k;
                EXPECT_GT(rec.shownFont(g, k).Size, 0) << int(g) << " " << k;
            }
    }
}
