/*
 * Checks the template parameter record, a fixed RecordSize block of bytes. Every field in it sits
 * at a fixed offset as a little-endian 32-bit value, a single byte or a length-prefixed GBK
 * string. Typed setters and getters and the group view (count, name, rect and font by ItemGroup
 * and 1-based item) read and write that block in place and ignore indices out of range.
 * readDanJuCanShuFile loads the bytes raw, Read_Danju_CanShu also clamps out-of-range values and
 * notes that it did, and Save_DanJu_CanShu writes the block back.
 */
#include "templates/DanJuCanShu.h"
#include "common/Gbk.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>

namespace {

// A record whose every byte differs from its neighbours and from 0, so a
// setter that writes a byte too many or a read that drops one shows up.
QByteArray patterned()
{
    // Every value lies in 1 to 251, and neighbours differ by 7 modulo 251, so no byte is 0 and
    // none equals its neighbour: bytes 0, 1 and 2 hold 4, 11 and 18.
    QByteArray b(DanJuCanShu::RecordSize, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + 3) % 251 + 1);
    return b;
}

// Reads the little-endian 32-bit integer that starts at byte off.
qint32 int32At(const QByteArray &b, int off) { return qFromLittleEndian<qint32>(b.constData() + off); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // If the file fails to open, readAll gives an empty array, which then fails the size and
    // content checks.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(DanJuCanShu, EveryByteSurvivesReadAndSave)
{
    TestAppDir dir(false);
    QByteArray bytes = patterned();
    dir.write("danju/银行/票.dat", bytes);

    // The file read as it is (its values lie far outside the valid ranges,
    // which Read_Danju_CanShu would bring in).
    DanJuCanShu rec;
    // A falsy result means success, and this raw read keeps the patterned values as they are.
    ASSERT_FALSE(readDanJuCanShuFile(dir.path("danju/银行/票.dat"), rec));
    EXPECT_EQ(rec.bytes(), bytes);

    // Setting fields leaves reserved ranges and the bytes behind strings alone.
    rec.set_skr_Name(2, "金额");
    rec.set_skr_Font(1, {"宋体", 12});
    rec.set_Paper_Width(2400);
    rec.set_Print_Flag(61, true);
    ASSERT_FALSE(Save_DanJu_CanShu(dir.path("danju/银行/票.dat"), rec));
    QByteArray saved = readAll(dir.path("danju/银行/票.dat"));
    ASSERT_EQ(saved.size(), DanJuCanShu::RecordSize);
    QByteArray name = gbk::encode(u"金额");
    int changed = 0;
    for (int i = 0; i < saved.size(); ++i)
        changed += saved[i] != bytes[i];
    // length byte + 4 name bytes, length + 4 font-name bytes + size, width, flag
    EXPECT_LE(changed, 5 + 5 + 4 + 4 + 1);
    // The reserved span 57017 to 57023 ends where the left margin begins at 57024. The 3075 bytes
    // from 57081 reach 60156, where BiZhong_Index lies.
    EXPECT_EQ(saved.mid(57017, 7), bytes.mid(57017, 7));
    EXPECT_EQ(saved.mid(57081, 3075), bytes.mid(57081, 3075));
    // Each name entry is a length byte and 30 text bytes, 31 in all, so entry 2 starts 31 bytes
    // past entry 1. After the four bytes of 金额, the other 26 keep what the file held.
    EXPECT_EQ(saved.mid(26468 + 31 + 1 + name.size(), 30 - name.size()),
              bytes.mid(26468 + 31 + 1 + name.size(), 30 - name.size()));
    // A font entry holds a length byte, 20 name bytes and 3 filler bytes, then the size at 24 and
    // 4 tail bytes, 32 in all.
    EXPECT_EQ(saved.mid(47408 + 21, 3), bytes.mid(47408 + 21, 3)); // font filler
    EXPECT_EQ(saved.mid(47408 + 28, 4), bytes.mid(47408 + 28, 4)); // font tail
}

TEST(DanJuCanShu, FieldsLieAtTheirOffsets)
{
    DanJuCanShu rec;
    rec.set_Paper_Width(2400);
    rec.set_Paper_Height(800);
    rec.set_Left_Margin(-15);
    rec.set_BiZhong_Index(3);
    rec.set_Print_Flag(1, true);
    rec.set_Print_Flag(92, true);
    rec.set_skr_Name(2, "收款人全称");
    rec.set_hkr_Rect(3, {-5, 7, 100, 20});
    rec.set_XiaoXie1_Count(12);
    rec.set_DaXie_Font(1, {"宋体", 11});
    rec.set_Auto_SetPrinter(true);
    rec.set_fb2_Same_Order(true);
    const QByteArray &b = rec.bytes();

    // On a default-constructed record each setter touches only its own offset, so these reads
    // check the layout directly.
    EXPECT_EQ(int32At(b, 57008), 2400);
    EXPECT_EQ(int32At(b, 57012), 800);
    EXPECT_EQ(int32At(b, 57024), -15);
    EXPECT_EQ(int32At(b, 60156), 3);
    // Print flags are one byte each from 60236, with flag k at 60236 + k - 1, so flag 92 is the
    // last. A neighbour that was not set stays 0.
    EXPECT_EQ(b[60236], 1);
    EXPECT_EQ(b[60236 + 91], 1);
    EXPECT_EQ(b[60236 + 1], 0);
    QByteArray name = gbk::encode(u"收款人全称");
    EXPECT_EQ(quint8(b[26468 + 31]), name.size());
    EXPECT_EQ(b.mid(26468 + 31 + 1, name.size()), name);
    // Rects take 16 bytes, holding Left, Top, Width and Height as 32-bit values. Item 3 therefore
    // starts two entries past 960, and Height sits 12 bytes in.
    EXPECT_EQ(int32At(b, 960 + 2 * 16), -5);
    EXPECT_EQ(int32At(b, 960 + 2 * 16 + 12), 20);
    EXPECT_EQ(int32At(b, 11528), 12);
    EXPECT_EQ(int32At(b, 43568 + 24), 11);
    EXPECT_EQ(b[57079], 1);
    EXPECT_EQ(b[57080], 1);

    // The getters decode the same bytes back to the values that were set.
    EXPECT_EQ(rec.skr_Name(2), "收款人全称");
    EXPECT_EQ(rec.hkr_Rect(3), (ItemRect{-5, 7, 100, 20}));
    EXPECT_EQ(rec.DaXie_Font(1), (ItemFont{"宋体", 11}));
}

TEST(DanJuCanShu, OutOfRangeIndicesTouchNothing)
{
    DanJuCanShu rec;
    ASSERT_TRUE(rec.setBytes(patterned()));
    const QByteArray before = rec.bytes();
    // Items count from 1. Each of these is out of range: item 0, item 61 past the 60 of an item
    // group, item 31 past the 30 of a password group, and flags 0 and 93.
    rec.set_skr_Rect(0, {1, 2, 3, 4});
    rec.set_skr_Rect(61, {1, 2, 3, 4});
    rec.set_Mima1_Rect(31, {1, 2, 3, 4});
    rec.set_fb2_Name(61, "x");
    rec.set_fb2_XiaoXie_Font(61, {"x", 1});
    rec.set_Print_Flag(0, true);
    rec.set_Print_Flag(93, true);
    rec.setName(ItemGroup::XiaoXie1, 1, "x"); // a group without names
    rec.setRect(ItemGroup::Mima2, 31, {1, 2, 3, 4});
    EXPECT_EQ(rec.bytes(), before);
    // Reads out of range give an empty rect, false or an empty name instead of reading
    // neighbouring bytes.
    EXPECT_EQ(rec.skr_Rect(61), ItemRect{});
    EXPECT_FALSE(rec.Print_Flag(93));
    EXPECT_TRUE(rec.name(ItemGroup::Mima1, 1).isEmpty());
}

TEST(DanJuCanShu, LongNamesAreCutBetweenCharacters)
{
    struct Case {
        QString text;
        QString stored;
    };
    // Names keep at most 30 GBK bytes and are cut before any two-byte character that would cross
    // the limit. Font names keep at most 20.
    const Case cases[] = {
        {QString(31, 'A'), QString(30, 'A')},
        {QString(30, 'A'), QString(30, 'A')},
        // 29 ASCII bytes and a two-byte character: the character does not fit.
        {QString(29, 'A') + "款", QString(29, 'A')},
        // Sixteen Chinese characters are 32 bytes: fifteen are kept.
        {QString("收款人全称收款人全称收款人全称收"), QString("收款人全称收款人全称收款人全称")},
    };
    for (const Case &c : cases) {
        DanJuCanShu rec;
        rec.set_hkr_Name(1, c.text);
        EXPECT_EQ(rec.hkr_Name(1), c.stored) << c.text.toStdString();
        // hkr name entry 1 starts at 13448, and its length byte never exceeds 30.
        EXPECT_LE(quint8(rec.bytes()[13448]), 30);
    }
    DanJuCanShu rec;
    rec.set_skr_Font(1, {QString(25, 'F'), 10});
    EXPECT_EQ(rec.skr_Font(1).Name, QString(20, 'F'));
    EXPECT_EQ(rec.skr_Font(1).Size, 10);
}

TEST(DanJuCanShu, DamagedLengthByteReadsNoFurtherThanTheField)
{
    // Filling every byte with 'A' makes each length byte 65, far past the field. The read still
    // stops at the field's 30 or 20 bytes.
    QByteArray b(DanJuCanShu::RecordSize, 'A');
    DanJuCanShu rec;
    ASSERT_TRUE(rec.setBytes(b));
    EXPECT_EQ(rec.skr_Name(1), QString(30, 'A'));    // length byte 'A' = 65
    EXPECT_EQ(rec.skr_Font(1).Name, QString(20, 'A'));
}

TEST(DanJuCanShu, ShortOrMissingFileIsRefusedAndRecordKept)
{
    TestAppDir dir(false);
    dir.write("danju/b/short.dat", QByteArray(DanJuCanShu::RecordSize - 1, '\x05'));
    QByteArray longer = patterned() + QByteArray(100, '\x09');
    dir.write("danju/b/long.dat", longer);

    DanJuCanShu rec;
    rec.set_Paper_Width(1234);
    rec.set_skr_Count(4);
    const QByteArray before = rec.bytes();

    // A file shorter than RecordSize is refused with a message that names the file, and the record
    // keeps its previous bytes.
    auto err = Read_Danju_CanShu(dir.path("danju/b/short.dat"), rec);
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->contains("short.dat"));
    EXPECT_EQ(rec.bytes(), before);

    // A folder in place of the file cannot be read either.
    dir.write("danju/b/dir.dat/x", "x");
    EXPECT_TRUE(Read_Danju_CanShu(dir.path("danju/b/dir.dat"), rec));
    EXPECT_EQ(rec.bytes(), before);

    // A longer file is accepted, and only its first RecordSize bytes are taken, so the trailing
    // 100 bytes are dropped.
    ASSERT_FALSE(readDanJuCanShuFile(dir.path("danju/b/long.dat"), rec));
    EXPECT_EQ(rec.bytes(), patterned());
}

TEST(DanJuCanShu, MissingFileGivesInitDefaultsOverThePreviousTemplate)
{
    TestAppDir dir(false);
    DanJuCanShu rec;
    ASSERT_TRUE(rec.setBytes(patterned()));
    QByteArray before = rec.bytes();
    // A missing file is not an error. It resets the group counts and both select counts to 0 and
    // keeps every other field of the previous template.
    ASSERT_FALSE(Read_Danju_CanShu(dir.path("danju/none/none.dat"), rec));
    for (ItemGroup g : AllItemGroups)
        EXPECT_EQ(rec.count(g), 0);
    EXPECT_EQ(rec.skr_Select_Count(), 0);
    EXPECT_EQ(rec.hkr_Select_Count(), 0);
    EXPECT_EQ(rec.Paper_Width(), int32At(before, 57008));
    EXPECT_EQ(rec.Paper_Height(), int32At(before, 57012));
    EXPECT_EQ(rec.fb1_Rows(), int32At(before, 11572));
    EXPECT_EQ(rec.fb2_RowSpace(), int32At(before, 11584));
    // Only the thirteen counts changed.
    int changed = 0;
    for (int i = 0; i < before.size(); ++i)
        changed += rec.bytes()[i] != before[i];
    // At most 4 bytes per count can differ, and the four row settings at 11572 to 11587 stay the
    // same.
    EXPECT_LE(changed, 13 * 4);
    EXPECT_EQ(rec.bytes().mid(11572, 16), before.mid(11572, 16));
}

TEST(DanJuCanShu, SaveCreatesOneFolderLevelAndReportsFailure)
{
    TestAppDir dir(false);
    QDir().mkpath(dir.path("danju"));
    DanJuCanShu rec;
    rec.set_Paper_Height(800);
    // One missing folder level, the bank folder, is created under an existing danju folder.
    ASSERT_FALSE(Save_DanJu_CanShu(dir.path("danju/新银行/支票.dat"), rec));
    EXPECT_EQ(readAll(dir.path("danju/新银行/支票.dat")), rec.bytes());

    // Two missing levels: refused with a message, nothing written.
    auto err = Save_DanJu_CanShu(dir.path("nothere/bank/支票.dat"), rec);
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path("nothere/bank/支票.dat")));

    // A failed save keeps the old file whole.
    QFile::setPermissions(dir.path("danju/新银行"), QFile::ReadOwner | QFile::ExeOwner);
    DanJuCanShu other;
    other.set_Paper_Height(999);
    // has_value marks a refused save. The folder's rights are restored before the check.
    bool refused = Save_DanJu_CanShu(dir.path("danju/新银行/支票.dat"), other).has_value();
    QFile::setPermissions(dir.path("danju/新银行"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (refused) { // running as root ignores the folder's rights
        EXPECT_EQ(readAll(dir.path("danju/新银行/支票.dat")), rec.bytes());
    }
}

TEST(DanJuCanShu, FeedDirectionOnlyOneIsHorizontal)
{
    DanJuCanShu rec;
    // Any value other than 1, including 0 and 255, reads as not horizontal.
    for (int v : {0, 2, 255}) {
        rec.set_JinZhi_Fangxiang(v);
        EXPECT_FALSE(rec.feedHorizontal()) << v;
    }
    rec.set_JinZhi_Fangxiang(1);
    EXPECT_TRUE(rec.feedHorizontal());
}

TEST(DanJuCanShu, GroupViewMatchesTheFields)
{
    DanJuCanShu rec;
    rec.set_skr_Count(3);
    rec.set_hkr_Count(2);
    rec.set_Mima1_Count(16);
    rec.set_DaXie_Rect(1, {0, 0, 14, 18});
    rec.set_DaXie_Rect(2, {20, 0, 1, 1});
    rec.set_DaXie_Font(1, {"宋体", 12});
    rec.set_DaXie_Font(2, {"黑体", 9});
    rec.set_fb1_Font(1, {"黑体", 10});
    rec.set_fb1_XiaoXie_Font(1, {"宋体", 9});
    rec.set_fb1_XiaoXie_Font(2, {"楷体", 8});
    rec.set_fb1_XiaoXie_Rect(1, {5, 100, 10, 12});
    rec.set_fb1_XiaoXie_Rect(2, {15, 100, 3, 3});
    rec.set_fb1_Rows(3);
    rec.set_fb1_RowSpace(250); // 94.5 pixels a row: halves go to the even neighbour
    rec.set_hkr_Name(2, "汇出账号");

    EXPECT_EQ(rec.count(ItemGroup::skr), 3);
    EXPECT_EQ(rec.count(ItemGroup::Mima1), 16);
    rec.setCount(ItemGroup::XiaoXie1, 12);
    EXPECT_EQ(rec.XiaoXie1_Count(), 12);
    EXPECT_EQ(DanJuCanShu::capacity(ItemGroup::Mima2), 30);
    EXPECT_EQ(DanJuCanShu::capacity(ItemGroup::fb2_XiaoXie), 60);
    EXPECT_TRUE(DanJuCanShu::hasNames(ItemGroup::fb2));
    EXPECT_FALSE(DanJuCanShu::hasNames(ItemGroup::DaXie));
    EXPECT_EQ(rec.name(ItemGroup::hkr, 2), "汇出账号");

    // Items after the first are shown with the group's first font, while font() still gives each
    // item's own entry.
    EXPECT_EQ(rec.shownFont(ItemGroup::DaXie, 2), (ItemFont{"宋体", 12}));
    EXPECT_EQ(rec.font(ItemGroup::DaXie, 2), (ItemFont{"黑体", 9}));
    EXPECT_EQ(rec.shownFont(ItemGroup::fb1_XiaoXie, 2), (ItemFont{"宋体", 9}));
    // The placed rect keeps the item's own Left and Top but takes Width and Height from item 1,
    // which gives 20, 0 with 14 by 18.
    EXPECT_EQ(rec.placedRect(ItemGroup::DaXie, 2), (ItemRect{20, 0, 14, 18}));
    // Row r moves the item down by (r - 1) times 94.5, rounded half to even. Row 2 gives 100 + 94
    // = 194, and row 3 gives 100 + 189 = 289.
    EXPECT_EQ(rec.placedRect(ItemGroup::fb1_XiaoXie, 2, 2), (ItemRect{15, 194, 10, 12}));
    EXPECT_EQ(rec.placedRect(ItemGroup::fb1_XiaoXie, 2, 3), (ItemRect{15, 289, 10, 12}));
    // rows follows fb1_Rows for the repeated group, and a group without rows has 1.
    EXPECT_EQ(rec.rows(ItemGroup::fb1_XiaoXie), 3);
    EXPECT_EQ(rec.rows(ItemGroup::skr), 1);

    // Print flags: payee k at entry k, remitter k at 30 + k, digits at 61/62;
    // items beyond the 30th have no flag and always show.
    rec.set_Print_Flag(2, true);
    rec.set_Print_Flag(31, true);
    rec.set_Print_Flag(61, true);
    // Payee 1 has flag 1 unset and is hidden. Remitter 1 uses flag 31, which is set, and remitter
    // 2 uses flag 32, which is not. Digit groups 1 and 2 use flags 61 and 62, and password boxes
    // have no flag.
    EXPECT_FALSE(rec.shown(ItemGroup::skr, 1));
    EXPECT_TRUE(rec.shown(ItemGroup::skr, 2));
    EXPECT_TRUE(rec.shown(ItemGroup::hkr, 1));
    EXPECT_FALSE(rec.shown(ItemGroup::hkr, 2));
    EXPECT_TRUE(rec.shown(ItemGroup::skr, 31));
    EXPECT_TRUE(rec.shown(ItemGroup::XiaoXie1, 5));
    EXPECT_FALSE(rec.shown(ItemGroup::XiaoXie2, 1));
    EXPECT_TRUE(rec.shown(ItemGroup::Mima1, 1));
}

TEST(DanJuCanShu, ValuesTheProgramItselfStoresAreReadAsTheyAre)
{
    // A record never set up (all 0: no font or paper size, no items), and the
    // edges of every range, among them places left of and above the picture
    // and the preview's largest margin corrections.
    DanJuCanShu edges;
    // PlaceLimit and SizeLimit bound positions and sizes, and these corner values must pass
    // through untouched.
    edges.set_skr_Rect(1, {-DanJuCanShu::PlaceLimit, DanJuCanShu::PlaceLimit, 0, DanJuCanShu::SizeLimit});
    edges.set_hkr_Rect(60, {-6, -3, DanJuCanShu::SizeLimit, 0});
    edges.set_Mima2_Rect(30, {1, 1, 1, 1});
    edges.set_skr_Font(1, {"宋体", DanJuCanShu::FontSizeMax});
    edges.set_fb2_XiaoXie_Font(60, {"宋体", 1});
    edges.set_skr_Count(DanJuCanShu::ItemCapacity);
    edges.set_Mima1_Count(DanJuCanShu::MimaCapacity);
    edges.set_hkr_Select_Count(DanJuCanShu::ItemCapacity);
    edges.set_fb1_Rows(DanJuCanShu::RowsMax);
    edges.set_fb2_RowSpace(DanJuCanShu::RowSpaceMax);
    edges.set_Left_Margin(2825);
    edges.set_Top_Margin(-DanJuCanShu::MarginLimit);
    edges.set_Paper_Width(DanJuCanShu::PaperMin);
    edges.set_Paper_Height(DanJuCanShu::PaperMax);

    TestAppDir dir(false);
    // Both the all-zero record and the edge record must read back byte for byte, with no note and
    // nothing left to clamp.
    for (const DanJuCanShu &written : {DanJuCanShu(), edges}) {
        dir.write("danju/b/票.dat", written.bytes());
        DanJuCanShu rec;
        ASSERT_FALSE(Read_Danju_CanShu(dir.path("danju/b/票.dat"), rec));
        EXPECT_EQ(rec.bytes(), written.bytes());
        EXPECT_FALSE(rec.outOfRangeNote());
        EXPECT_FALSE(rec.clampToValidRanges());
    }
}

TEST(DanJuCanShu, AnOutOfRangeFileIsReadInRangeNotedAndLeftAsItIs)
{
    DanJuCanShu written;
    written.set_skr_Count(2);
    written.set_skr_Rect(1, {10, 20, 80, 18});
    written.set_skr_Font(1, {"宋体", 10});
    written.set_skr_Name(1, "收款人");
    // Item 2 is far out of range on every side, while item 1 and its name stay valid.
    written.set_skr_Rect(2, {INT_MAX - 1, INT_MIN, -5, INT_MAX});
    written.set_skr_Font(2, {"黑体", INT_MIN});
    written.set_fb1_RowSpace(INT_MAX);
    written.set_Top_Margin(INT_MIN);
    written.set_Paper_Width(50);
    TestAppDir dir(false);
    const QString path = dir.path("danju/b/坏.dat");
    dir.write("danju/b/坏.dat", written.bytes());

    DanJuCanShu rec;
    ASSERT_FALSE(Read_Danju_CanShu(path, rec));
    EXPECT_EQ(rec.outOfRangeNote(), QStringLiteral("票据参数超出范围，已按有效范围读取：") + path);
    // Positions are clamped to ±10000, a negative width to 0 and the height to 10000. The font
    // size INT_MIN becomes 0, the row space 3000 and the top margin -3000, and a paper width of 50
    // rises to 100.
    EXPECT_EQ(rec.skr_Rect(2), (ItemRect{10000, -10000, 0, 10000}));
    EXPECT_EQ(rec.skr_Font(2), (ItemFont{"黑体", 0}));
    EXPECT_EQ(rec.fb1_RowSpace(), 3000);
    EXPECT_EQ(rec.Top_Margin(), -3000);
    EXPECT_EQ(rec.Paper_Width(), 100);
    // Only the bytes of those eight values changed; the file is untouched.
    int changed = 0;
    for (int i = 0; i < DanJuCanShu::RecordSize; ++i)
        changed += rec.bytes()[i] != written.bytes()[i];
    // Eight 32-bit values were clamped, so at most 32 bytes differ, and the file on disk keeps its
    // out-of-range bytes.
    EXPECT_LE(changed, 8 * 4);
    EXPECT_EQ(rec.skr_Rect(1), (ItemRect{10, 20, 80, 18}));
    EXPECT_EQ(rec.skr_Name(1), "收款人");
    EXPECT_EQ(readAll(path), written.bytes());

    // The note belongs to that read: a refused file leaves the record and its
    // note alone, the next read in range or a template without a file clears it.
    dir.write("danju/b/short.dat", QByteArray(10, '\x7f'));
    // A refused short file leaves the previous note in place.
    ASSERT_TRUE(Read_Danju_CanShu(dir.path("danju/b/short.dat"), rec));
    EXPECT_TRUE(rec.outOfRangeNote());
    dir.write("danju/b/好.dat", DanJuCanShu().bytes());
    ASSERT_FALSE(Read_Danju_CanShu(dir.path("danju/b/好.dat"), rec));
    EXPECT_FALSE(rec.outOfRangeNote());
    ASSERT_FALSE(Read_Danju_CanShu(path, rec));
    ASSERT_TRUE(rec.outOfRangeNote());
    // A missing file clears the note as well as resetting the counts.
    ASSERT_FALSE(Read_Danju_CanShu(dir.path("danju/b/none.dat"), rec));
    EXPECT_FALSE(rec.outOfRangeNote());
}
