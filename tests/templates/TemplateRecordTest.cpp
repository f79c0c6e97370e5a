/*
 * Tests TemplateRecord, a record of RecordSize bytes whose typed getters and setters each work on
 * their own fixed offset, and the three file functions around it. readTemplateRecordFile takes a
 * file's bytes as they are. loadTemplateRecord also brings stored values into their valid ranges
 * and sets outOfRangeNote, and with no file at all it resets only the item counts.
 * saveTemplateRecord writes the bytes back, making at most the missing bank folder. A failed read
 * leaves the record as it was, and setters given an index outside a group's range write nothing.
 * Each test builds its own TestAppDir.
 */
#include "templates/TemplateRecord.h"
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
    // Each byte is (i * 7 + 3) % 251 + 1, so it lies in 1..251 and never equals its neighbour:
    // byte 0 is 4, byte 1 is 11, byte 2 is 18.
    QByteArray b(TemplateRecord::RecordSize, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + 3) % 251 + 1);
    return b;
}

// The record keeps its integers little-endian. off must leave four bytes inside b.
qint32 int32At(const QByteArray &b, int off) { return qFromLittleEndian<qint32>(b.constData() + off); }

// The file as it lies on disk, to set beside rec.bytes() after a save.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(TemplateRecord, EveryByteSurvivesReadAndSave)
{
    TestAppDir dir(false);
    QByteArray bytes = patterned();
    dir.write("danju/银行/票.dat", bytes);

    // The file read as it is (its values lie far outside the valid ranges,
    // which loadTemplateRecord would bring in).
    TemplateRecord rec;
    // An empty result means success; the record then holds the file's bytes exactly.
    ASSERT_FALSE(readTemplateRecordFile(dir.path("danju/银行/票.dat"), rec));
    EXPECT_EQ(rec.bytes(), bytes);

    // Setting fields leaves reserved ranges and the bytes behind strings alone.
    rec.setPayeeName(2, "金额");
    rec.setPayeeFont(1, {"宋体", 12});
    rec.setPaperWidth(2400);
    rec.setPrintFlag(61, true);
    ASSERT_FALSE(saveTemplateRecord(dir.path("danju/银行/票.dat"), rec));
    QByteArray saved = readAll(dir.path("danju/银行/票.dat"));
    ASSERT_EQ(saved.size(), TemplateRecord::RecordSize);
    QByteArray name = gbk::encode(u"金额");
    // Counts the bytes the four setters above changed, against the patterned original.
    int changed = 0;
    for (int i = 0; i < saved.size(); ++i)
        changed += saved[i] != bytes[i];
    // length byte + 4 name bytes, length + 4 font-name bytes + size, width, flag
    EXPECT_LE(changed, 5 + 5 + 4 + 4 + 1);
    // Reserved bytes: seven before the left margin at 57024, and the 3075 from 57081, just after
    // the two one-byte flags at 57079 and 57080, up to the currency sign index at 60156.
    EXPECT_EQ(saved.mid(57017, 7), bytes.mid(57017, 7));
    EXPECT_EQ(saved.mid(57081, 3075), bytes.mid(57081, 3075));
    // Payee name 2 starts at 26468 + 31: a length byte, then up to 30 bytes. After the 4 bytes of
    // the new name, the other 26 bytes of the slot keep their old values, so a setter does not pad
    // with zeros.
    EXPECT_EQ(saved.mid(26468 + 31 + 1 + name.size(), 30 - name.size()),
              bytes.mid(26468 + 31 + 1 + name.size(), 30 - name.size()));
    // A font entry starts with a length byte and up to 20 name bytes, then 3 filler bytes before
    // the size at +24, and 4 more bytes from +28.
    EXPECT_EQ(saved.mid(47408 + 21, 3), bytes.mid(47408 + 21, 3)); // font filler
    EXPECT_EQ(saved.mid(47408 + 28, 4), bytes.mid(47408 + 28, 4)); // font tail
}

TEST(TemplateRecord, FieldsLieAtTheirOffsets)
{
    TemplateRecord rec;
    rec.setPaperWidth(2400);
    rec.setPaperHeight(800);
    rec.setLeftMargin(-15);
    rec.setCurrencySignIndex(3);
    rec.setPrintFlag(1, true);
    rec.setPrintFlag(92, true);
    rec.setPayeeName(2, "收款人全称");
    rec.setRemitterRect(3, {-5, 7, 100, 20});
    rec.setDigitBoxes1Count(12);
    rec.setCapitalBoxesFont(1, {"宋体", 11});
    rec.setAutoSetPrinter(true);
    rec.setAttachedTable2SameRows(true);
    const QByteArray &b = rec.bytes();

    // Paper width and height are neighbouring int32 values, and a negative left margin is stored
    // as a signed value.
    EXPECT_EQ(int32At(b, 57008), 2400);
    EXPECT_EQ(int32At(b, 57012), 800);
    EXPECT_EQ(int32At(b, 57024), -15);
    EXPECT_EQ(int32At(b, 60156), 3);
    // Print flag k is the single byte at 60236 + k - 1. Flag 2 staying 0 shows that setting flag 1
    // does not spill into the next byte.
    EXPECT_EQ(b[60236], 1);
    EXPECT_EQ(b[60236 + 91], 1);
    EXPECT_EQ(b[60236 + 1], 0);
    QByteArray name = gbk::encode(u"收款人全称");
    // The length byte counts GBK bytes, not characters: five characters give 10.
    EXPECT_EQ(quint8(b[26468 + 31]), name.size());
    EXPECT_EQ(b.mid(26468 + 31 + 1, name.size()), name);
    // Remitter rects are 16 bytes each from 960, four int32 values in the order ItemRect is built.
    // Rect 3 starts at 992, with -5 at +0 and 20 at +12.
    EXPECT_EQ(int32At(b, 960 + 2 * 16), -5);
    EXPECT_EQ(int32At(b, 960 + 2 * 16 + 12), 20);
    EXPECT_EQ(int32At(b, 11528), 12);
    // Capital boxes font 1 starts at 43568, with its size at +24 as in every font entry.
    EXPECT_EQ(int32At(b, 43568 + 24), 11);
    EXPECT_EQ(b[57079], 1);
    EXPECT_EQ(b[57080], 1);

    // The getters decode the same bytes back into the values given.
    EXPECT_EQ(rec.payeeName(2), "收款人全称");
    EXPECT_EQ(rec.remitterRect(3), (ItemRect{-5, 7, 100, 20}));
    EXPECT_EQ(rec.capitalBoxesFont(1), (ItemFont{"宋体", 11}));
}

TEST(TemplateRecord, OutOfRangeIndicesTouchNothing)
{
    TemplateRecord rec;
    ASSERT_TRUE(rec.setBytes(patterned()));
    const QByteArray before = rec.bytes();
    // Indices count from 1. 0 and 61 lie outside the payee range, 31 outside the password boxes,
    // and print flags run from 1 to 92.
    rec.setPayeeRect(0, {1, 2, 3, 4});
    rec.setPayeeRect(61, {1, 2, 3, 4});
    rec.setPasswordBoxes1Rect(31, {1, 2, 3, 4});
    rec.setAttachedTable2Name(61, "x");
    rec.setAttachedTable2DigitBoxesFont(61, {"x", 1});
    rec.setPrintFlag(0, true);
    rec.setPrintFlag(93, true);
    // Groups without names ignore setName for any index.
    rec.setName(ItemGroup::DigitBoxes1, 1, "x"); // a group without names
    rec.setRect(ItemGroup::PasswordBoxes2, 31, {1, 2, 3, 4});
    EXPECT_EQ(rec.bytes(), before);
    // Out-of-range getters give a default rect, false or an empty text instead of reading outside
    // the group.
    EXPECT_EQ(rec.payeeRect(61), ItemRect{});
    EXPECT_FALSE(rec.printFlag(93));
    EXPECT_TRUE(rec.name(ItemGroup::PasswordBoxes1, 1).isEmpty());
}

TEST(TemplateRecord, LongNamesAreCutBetweenCharacters)
{
    struct Case {
        QString text;
        QString stored;
    };
    // Names hold at most 30 GBK bytes and are cut before the first character that would not fit
    // whole, so the stored length can fall short of 30.
    const Case cases[] = {
        {QString(31, 'A'), QString(30, 'A')},
        {QString(30, 'A'), QString(30, 'A')},
        // 29 ASCII bytes and a two-byte character: the character does not fit.
        {QString(29, 'A') + "款", QString(29, 'A')},
        // Sixteen Chinese characters are 32 bytes: fifteen are kept.
        {QString("收款人全称收款人全称收款人全称收"), QString("收款人全称收款人全称收款人全称")},
    };
    for (const Case &c : cases) {
        TemplateRecord rec;
        rec.setRemitterName(1, c.text);
        EXPECT_EQ(rec.remitterName(1), c.stored) << c.text.toStdString();
        // The length byte of remitter name 1, at 13448, stays within the slot.
        EXPECT_LE(quint8(rec.bytes()[13448]), 30);
    }
    TemplateRecord rec;
    // Font names are cut at 20 bytes in the same way.
    rec.setPayeeFont(1, {QString(25, 'F'), 10});
    EXPECT_EQ(rec.payeeFont(1).Name, QString(20, 'F'));
    EXPECT_EQ(rec.payeeFont(1).Size, 10);
}

TEST(TemplateRecord, DamagedLengthByteReadsNoFurtherThanTheField)
{
    // Every length byte here claims 65 bytes. Reads stop at the field's 30 or 20 bytes instead of
    // running into the next field.
    QByteArray b(TemplateRecord::RecordSize, 'A');
    TemplateRecord rec;
    ASSERT_TRUE(rec.setBytes(b));
    EXPECT_EQ(rec.payeeName(1), QString(30, 'A'));    // length byte 'A' = 65
    EXPECT_EQ(rec.payeeFont(1).Name, QString(20, 'A'));
}

TEST(TemplateRecord, ShortOrMissingFileIsRefusedAndRecordKept)
{
    TestAppDir dir(false);
    dir.write("danju/b/short.dat", QByteArray(TemplateRecord::RecordSize - 1, '\x05'));
    QByteArray longer = patterned() + QByteArray(100, '\x09');
    dir.write("danju/b/long.dat", longer);

    TemplateRecord rec;
    rec.setPaperWidth(1234);
    rec.setPayeeCount(4);
    const QByteArray before = rec.bytes();

    // The file is one byte short, so it is refused. The error names the file and the record keeps
    // its earlier bytes.
    auto err = loadTemplateRecord(dir.path("danju/b/short.dat"), rec);
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->contains("short.dat"));
    EXPECT_EQ(rec.bytes(), before);

    // A folder in place of the file cannot be read either.
    dir.write("danju/b/dir.dat/x", "x");
    // A folder in place of the file also gives an error, and the record stays unchanged.
    EXPECT_TRUE(loadTemplateRecord(dir.path("danju/b/dir.dat"), rec));
    EXPECT_EQ(rec.bytes(), before);

    // A longer file is accepted: its first RecordSize bytes are taken and the 100 extra are
    // ignored.
    ASSERT_FALSE(readTemplateRecordFile(dir.path("danju/b/long.dat"), rec));
    EXPECT_EQ(rec.bytes(), patterned());
}

TEST(TemplateRecord, MissingFileGivesInitDefaultsOverThePreviousTemplate)
{
    TestAppDir dir(false);
    TemplateRecord rec;
    ASSERT_TRUE(rec.setBytes(patterned()));
    QByteArray before = rec.bytes();
    // A missing file is no error. It gives a template with no items rather than keeping the
    // previous one's items.
    ASSERT_FALSE(loadTemplateRecord(dir.path("danju/none/none.dat"), rec));
    for (ItemGroup g : AllItemGroups)
        EXPECT_EQ(rec.count(g), 0);
    EXPECT_EQ(rec.payeePickSetCount(), 0);
    EXPECT_EQ(rec.remitterPickSetCount(), 0);
    EXPECT_EQ(rec.paperWidth(), int32At(before, 57008));
    EXPECT_EQ(rec.paperHeight(), int32At(before, 57012));
    EXPECT_EQ(rec.attachedTable1Rows(), int32At(before, 11572));
    EXPECT_EQ(rec.attachedTable2RowSpace(), int32At(before, 11584));
    // Only the thirteen counts changed.
    int changed = 0;
    for (int i = 0; i < before.size(); ++i)
        changed += rec.bytes()[i] != before[i];
    EXPECT_LE(changed, 13 * 4);
    // Bytes 11572 to 11587 hold the attached tables' rows and row spaces, which the reset keeps.
    EXPECT_EQ(rec.bytes().mid(11572, 16), before.mid(11572, 16));
}

TEST(TemplateRecord, SaveCreatesOneFolderLevelAndReportsFailure)
{
    TestAppDir dir(false);
    QDir().mkpath(dir.path("danju"));
    TemplateRecord rec;
    rec.setPaperHeight(800);
    // Only the bank folder is missing, and the save makes it.
    ASSERT_FALSE(saveTemplateRecord(dir.path("danju/新银行/支票.dat"), rec));
    EXPECT_EQ(readAll(dir.path("danju/新银行/支票.dat")), rec.bytes());

    // Two missing levels: refused with a message, nothing written.
    auto err = saveTemplateRecord(dir.path("nothere/bank/支票.dat"), rec);
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path("nothere/bank/支票.dat")));

    // A failed save keeps the old file whole.
    QFile::setPermissions(dir.path("danju/新银行"), QFile::ReadOwner | QFile::ExeOwner);
    TemplateRecord other;
    other.setPaperHeight(999);
    bool refused = saveTemplateRecord(dir.path("danju/新银行/支票.dat"), other).has_value();
    QFile::setPermissions(dir.path("danju/新银行"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (refused) { // running as root ignores the folder's rights
        EXPECT_EQ(readAll(dir.path("danju/新银行/支票.dat")), rec.bytes());
    }
}

TEST(TemplateRecord, FeedDirectionOnlyOneIsHorizontal)
{
    TemplateRecord rec;
    for (int v : {0, 2, 255}) {
        rec.setFeedDirection(v);
        // Any value but 1, including 0 and 255, means vertical feed.
        EXPECT_FALSE(rec.feedHorizontal()) << v;
    }
    rec.setFeedDirection(1);
    EXPECT_TRUE(rec.feedHorizontal());
}

TEST(TemplateRecord, GroupViewMatchesTheFields)
{
    TemplateRecord rec;
    rec.setPayeeCount(3);
    rec.setRemitterCount(2);
    rec.setPasswordBoxes1Count(16);
    rec.setCapitalBoxesRect(1, {0, 0, 14, 18});
    rec.setCapitalBoxesRect(2, {20, 0, 1, 1});
    rec.setCapitalBoxesFont(1, {"宋体", 12});
    rec.setCapitalBoxesFont(2, {"黑体", 9});
    rec.setAttachedTable1Font(1, {"黑体", 10});
    rec.setAttachedTable1DigitBoxesFont(1, {"宋体", 9});
    rec.setAttachedTable1DigitBoxesFont(2, {"楷体", 8});
    rec.setAttachedTable1DigitBoxesRect(1, {5, 100, 10, 12});
    rec.setAttachedTable1DigitBoxesRect(2, {15, 100, 3, 3});
    rec.setAttachedTable1Rows(3);
    // Row n of attached table 1 lies (n - 1) * 94.5 pixels below row 1, rounded half to even. Row
    // 2 is 100 + 94 = 194 and row 3 is 100 + 189 = 289.
    rec.setAttachedTable1RowSpace(250); // 94.5 pixels a row: halves go to the even neighbour
    rec.setRemitterName(2, "汇出账号");

    EXPECT_EQ(rec.count(ItemGroup::Payee), 3);
    EXPECT_EQ(rec.count(ItemGroup::PasswordBoxes1), 16);
    rec.setCount(ItemGroup::DigitBoxes1, 12);
    EXPECT_EQ(rec.digitBoxes1Count(), 12);
    EXPECT_EQ(TemplateRecord::capacity(ItemGroup::PasswordBoxes2), 30);
    EXPECT_EQ(TemplateRecord::capacity(ItemGroup::AttachedTable2DigitBoxes), 60);
    EXPECT_TRUE(TemplateRecord::hasNames(ItemGroup::AttachedTable2));
    EXPECT_FALSE(TemplateRecord::hasNames(ItemGroup::CapitalBoxes));
    EXPECT_EQ(rec.name(ItemGroup::Remitter, 2), "汇出账号");

    // In a boxes group every box is shown in box 1's font, while font() still returns the one
    // stored for box 2.
    EXPECT_EQ(rec.shownFont(ItemGroup::CapitalBoxes, 2), (ItemFont{"宋体", 12}));
    EXPECT_EQ(rec.font(ItemGroup::CapitalBoxes, 2), (ItemFont{"黑体", 9}));
    EXPECT_EQ(rec.shownFont(ItemGroup::AttachedTable1DigitBoxes, 2), (ItemFont{"宋体", 9}));
    // A box takes its position from its own rect and its size from box 1: box 2 is at 20, 0 but 14
    // by 18.
    EXPECT_EQ(rec.placedRect(ItemGroup::CapitalBoxes, 2), (ItemRect{20, 0, 14, 18}));
    EXPECT_EQ(rec.placedRect(ItemGroup::AttachedTable1DigitBoxes, 2, 2), (ItemRect{15, 194, 10, 12}));
    EXPECT_EQ(rec.placedRect(ItemGroup::AttachedTable1DigitBoxes, 2, 3), (ItemRect{15, 289, 10, 12}));
    // Attached-table groups repeat over attachedTable1Rows rows; other groups have one row.
    EXPECT_EQ(rec.rows(ItemGroup::AttachedTable1DigitBoxes), 3);
    EXPECT_EQ(rec.rows(ItemGroup::Payee), 1);

    // Print flags: payee k at entry k, remitter k at 30 + k, digits at 61/62;
    // items beyond the 30th have no flag and always show.
    rec.setPrintFlag(2, true);
    rec.setPrintFlag(31, true);
    rec.setPrintFlag(61, true);
    // Flag 1 is clear, so payee 1 hides. Remitter 1 reads flag 31, which is set, and remitter 2
    // reads flag 32, which is clear. All DigitBoxes1 items share flag 61, and password boxes have
    // no flag.
    EXPECT_FALSE(rec.shown(ItemGroup::Payee, 1));
    EXPECT_TRUE(rec.shown(ItemGroup::Payee, 2));
    EXPECT_TRUE(rec.shown(ItemGroup::Remitter, 1));
    EXPECT_FALSE(rec.shown(ItemGroup::Remitter, 2));
    EXPECT_TRUE(rec.shown(ItemGroup::Payee, 31));
    EXPECT_TRUE(rec.shown(ItemGroup::DigitBoxes1, 5));
    EXPECT_FALSE(rec.shown(ItemGroup::DigitBoxes2, 1));
    EXPECT_TRUE(rec.shown(ItemGroup::PasswordBoxes1, 1));
}

TEST(TemplateRecord, ValuesTheProgramItselfStoresAreReadAsTheyAre)
{
    // A record never set up (all 0: no font or paper size, no items), and the
    // edges of every range, among them places left of and above the picture
    // and the preview's largest margin corrections.
    TemplateRecord edges;
    edges.setPayeeRect(1, {-TemplateRecord::PlaceLimit, TemplateRecord::PlaceLimit, 0, TemplateRecord::SizeLimit});
    edges.setRemitterRect(60, {-6, -3, TemplateRecord::SizeLimit, 0});
    edges.setPasswordBoxes2Rect(30, {1, 1, 1, 1});
    edges.setPayeeFont(1, {"宋体", TemplateRecord::FontSizeMax});
    edges.setAttachedTable2DigitBoxesFont(60, {"宋体", 1});
    edges.setPayeeCount(TemplateRecord::ItemCapacity);
    edges.setPasswordBoxes1Count(TemplateRecord::PasswordBoxCapacity);
    edges.setRemitterPickSetCount(TemplateRecord::ItemCapacity);
    edges.setAttachedTable1Rows(TemplateRecord::RowsMax);
    edges.setAttachedTable2RowSpace(TemplateRecord::RowSpaceMax);
    edges.setLeftMargin(2825);
    edges.setTopMargin(-TemplateRecord::MarginLimit);
    edges.setPaperWidth(TemplateRecord::PaperMin);
    edges.setPaperHeight(TemplateRecord::PaperMax);

    TestAppDir dir(false);
    // The all-zero record and the edge values come back byte for byte. No note is set, and
    // clamping finds nothing to change.
    for (const TemplateRecord &written : {TemplateRecord(), edges}) {
        dir.write("danju/b/票.dat", written.bytes());
        TemplateRecord rec;
        ASSERT_FALSE(loadTemplateRecord(dir.path("danju/b/票.dat"), rec));
        EXPECT_EQ(rec.bytes(), written.bytes());
        EXPECT_FALSE(rec.outOfRangeNote());
        EXPECT_FALSE(rec.clampToValidRanges());
    }
}

TEST(TemplateRecord, AnOutOfRangeFileIsReadInRangeNotedAndLeftAsItIs)
{
    TemplateRecord written;
    written.setPayeeCount(2);
    written.setPayeeRect(1, {10, 20, 80, 18});
    written.setPayeeFont(1, {"宋体", 10});
    written.setPayeeName(1, "收款人");
    written.setPayeeRect(2, {INT_MAX - 1, INT_MIN, -5, INT_MAX});
    written.setPayeeFont(2, {"黑体", INT_MIN});
    written.setAttachedTable1RowSpace(INT_MAX);
    written.setTopMargin(INT_MIN);
    written.setPaperWidth(50);
    TestAppDir dir(false);
    const QString path = dir.path("danju/b/坏.dat");
    dir.write("danju/b/坏.dat", written.bytes());

    TemplateRecord rec;
    ASSERT_FALSE(loadTemplateRecord(path, rec));
    // The note gives the path of the file read.
    EXPECT_EQ(rec.outOfRangeNote(), QStringLiteral("票据参数超出范围，已按有效范围读取：") + path);
    // Positions stay within ±10000 and sizes within 0..10000. The font size INT_MIN becomes 0, row
    // space INT_MAX becomes 3000, top margin INT_MIN becomes -3000, and a 50 paper width is raised
    // to 100.
    EXPECT_EQ(rec.payeeRect(2), (ItemRect{10000, -10000, 0, 10000}));
    EXPECT_EQ(rec.payeeFont(2), (ItemFont{"黑体", 0}));
    EXPECT_EQ(rec.attachedTable1RowSpace(), 3000);
    EXPECT_EQ(rec.topMargin(), -3000);
    EXPECT_EQ(rec.paperWidth(), 100);
    // Only the bytes of those eight values changed; the file is untouched.
    int changed = 0;
    for (int i = 0; i < TemplateRecord::RecordSize; ++i)
        changed += rec.bytes()[i] != written.bytes()[i];
    EXPECT_LE(changed, 8 * 4);
    // Values already in range, and the name, are kept as written.
    EXPECT_EQ(rec.payeeRect(1), (ItemRect{10, 20, 80, 18}));
    EXPECT_EQ(rec.payeeName(1), "收款人");
    EXPECT_EQ(readAll(path), written.bytes());

    // The note belongs to that read: a refused file leaves the record and its
    // note alone, the next read in range or a template without a file clears it.
    dir.write("danju/b/short.dat", QByteArray(10, '\x7f'));
    ASSERT_TRUE(loadTemplateRecord(dir.path("danju/b/short.dat"), rec));
    EXPECT_TRUE(rec.outOfRangeNote());
    dir.write("danju/b/好.dat", TemplateRecord().bytes());
    ASSERT_FALSE(loadTemplateRecord(dir.path("danju/b/好.dat"), rec));
    EXPECT_FALSE(rec.outOfRangeNote());
    ASSERT_FALSE(loadTemplateRecord(path, rec));
    ASSERT_TRUE(rec.outOfRangeNote());
    ASSERT_FALSE(loadTemplateRecord(dir.path("danju/b/none.dat"), rec));
    EXPECT_FALSE(rec.outOfRangeNote());
}
