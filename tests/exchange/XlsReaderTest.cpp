// Excel 97-2003 files that are not what they should be: encrypted, cut
// short, foreign, lying about their size.
#include "WorkbookTestFiles.h"
#include "exchange/CfbFile.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Where a record of the type starts in one of our files, whose workbook
// stream lies in order from the first sector on.
qsizetype recordAt(const QByteArray &file, quint16 type, int nth = 0)
{
    for (qsizetype at = 512; at + 4 <= file.size();) {
        const quint16 t = qFromLittleEndian<quint16>(file.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(file.constData() + at + 2);
        if (t == 0 && size == 0)
            break;
        if (t == type && nth-- == 0)
            return at;
        at += 4 + size;
    }
    ADD_FAILURE() << "no record " << std::hex << type;
    return 0;
}

void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

class XlsReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("good.xls"));
        writeWorkbook(path, {{QStringLiteral("名称"), QStringLiteral("日期")},
                             {QStringLiteral("中国银行"), QDate(2026, 12, 31)},
                             {QStringLiteral("建设银行"), QDateTime(QDate(2100, 3, 1), QTime(12, 0))}});
        good = fileBytes(path);
    }
    QString save(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("made%1.xls").arg(++count));
        writeBytes(path, bytes);
        return path;
    }
    // The refusal of reading the file whole, or empty when it was read.
    QString refusal(const QString &path)
    {
        try {
            auto reader = WorkbookReader::open(path);
            for (int i = 0; i < reader->sheetNames().size(); ++i)
                reader->sheet(i);
        } catch (const WorkbookError &e) {
            return e.text();
        }
        return {};
    }
    QTemporaryDir dir;
    QByteArray good;
    int count = 0;
};

} // namespace

TEST_F(XlsReading, EncryptedWorkbooksOfBothKindsAreRefusedAsSuch)
{
    // FILEPASS in the globals, where CODEPAGE was: FreeXL flags the workbook.
    QByteArray xls = good;
    const qsizetype codePage = recordAt(xls, 0x0042);
    put16(xls, codePage, 0x002F);
    put16(xls, codePage + 4, 0);
    EXPECT_TRUE(refusal(save(xls)).contains(QStringLiteral("加密"))) << refusal(save(xls)).toStdString();

    // An encrypted .xlsx is a compound file holding the package encrypted.
    const QByteArray xlsx = cfbSingleStreamFile(QStringLiteral("EncryptedPackage"), QByteArray(9000, '\x5A'));
    EXPECT_TRUE(refusal(save(xlsx)).contains(QStringLiteral("加密"))) << refusal(save(xlsx)).toStdString();
}

TEST_F(XlsReading, DamagedAndForeignFilesAreRefusedWithoutHarm)
{
    QByteArray tallSheet = good; // DIMENSIONS claiming more rows than BIFF8 has
    put32(tallSheet, recordAt(tallSheet, 0x0200) + 8, 70000);
    QByteArray wideSheet = good;
    put16(wideSheet, recordAt(wideSheet, 0x0200) + 14, 300);
    QByteArray manyStrings = good; // an SST promising four billion strings
    put32(manyStrings, recordAt(manyStrings, 0x00FC) + 8, 0xFFFFFFF0);
    QByteArray longRecord = good; // a record longer than BIFF8 allows
    put16(longRecord, recordAt(longRecord, 0x0031) + 2, 9000);
    QByteArray cutHeader = good; // the SST record ends inside a string's header
    const qsizetype sst = recordAt(cutHeader, 0x00FC);
    put16(cutHeader, sst + 2, 8 + 3 + 4 + 2); // the first string whole, the second's header cut
    QByteArray longName = good; // found by fuzzing: FreeXL converted 0xFFFF bytes of a 64-byte name
    const qsizetype directory = (qFromLittleEndian<quint32>(good.constData() + 0x30) + 1) * 512;
    put16(longName, directory + 128 + 64, 0xFFFF);
    QByteArray wrappedFat = longName; // and a FAT sector number whose place wraps round in 32 bits
    put32(wrappedFat, 0x4C + 4, 0xF9000000);
    QByteArray unplacedWorkbook = good; // a Workbook entry starting nowhere, a bad name behind it (fuzzing)
    put32(unplacedWorkbook, directory + 128 + 116, 0xFFFFFFFF);
    put16(unplacedWorkbook, directory + 256 + 64, 0xFFFF);
    QByteArray unreadableDifat = longName; // DIFAT sectors promised where none can be read (fuzzing)
    put32(unreadableDifat, 0x44, 0xFFFFFFFE);
    put32(unreadableDifat, 0x48, 3);
    QByteArray twoTables = good; // a second SST where the EXTSST was (fuzzing: FreeXL read astray)
    put16(twoTables, recordAt(twoTables, 0x00FF), 0x00FC);
    QByteArray longFormat = good; // a number format's text longer than its record (fuzzing)
    put16(longFormat, recordAt(longFormat, 0x041E) + 6, 0xD00C);
    QByteArray longSheetName = good;
    longSheetName[recordAt(longSheetName, 0x0085) + 10] = char(200);
    QByteArray twoFullSheets = good; // two sheets each claiming every BIFF8 cell: FreeXL would make room for both
    for (const qsizetype at : {recordAt(twoFullSheets, 0x0200), recordAt(twoFullSheets, 0x023E)}) {
        put16(twoFullSheets, at, 0x0200);
        put32(twoFullSheets, at + 8, 65536);
        put16(twoFullSheets, at + 14, 256);
    }
    QByteArray cutLastText = good; // the table ends inside its last text (fuzzing: FreeXL's second pass read on)
    const qsizetype sstAt = recordAt(cutLastText, 0x00FC);
    const qsizetype sstEnd = sstAt + 4 + qFromLittleEndian<quint16>(good.constData() + sstAt + 2);
    put16(cutLastText, sstEnd - 8 - 3, 5); // "建设银行" claims a fifth character
    QByteArray word = cfbSingleStreamFile(QStringLiteral("WordDocument"), QByteArray(5000, '\x01'));

    const struct {
        const char *what;
        QByteArray bytes;
        const char *says;
    } cases[] = {
        {"a text file", "名称,金额\n中国银行,12.5\n", "不是Excel工作簿"},
        {"an empty file", "", "不是Excel工作簿"},
        {"only the signature", good.left(8), "已损坏"},
        {"cut in the header", good.left(300), "已损坏"},
        {"cut after the header", good.left(600), "已损坏"},
        {"cut in the middle", good.left(good.size() / 2), "已损坏"},
        {"a Word document", word, "不是Excel工作簿"},
        {"too many rows", tallSheet, "已损坏"},
        {"too many columns", wideSheet, "已损坏"},
        {"too many strings", manyStrings, "已损坏"},
        {"an oversized record", longRecord, "已损坏"},
        {"a string header cut by its record", cutHeader, "已损坏"},
        {"a stream name longer than its field", longName, "已损坏"},
        {"the same behind a wrapping FAT sector number", wrappedFat, "已损坏"},
        {"a bad name behind a Workbook starting nowhere", unplacedWorkbook, "已损坏"},
        {"a bad name behind unreadable DIFAT sectors", unreadableDifat, "已损坏"},
        {"two shared string tables", twoTables, "已损坏"},
        {"a shared string table ending inside its last text", cutLastText, "已损坏"},
        {"a number format longer than its record", longFormat, "已损坏"},
        {"sheets claiming more cells than one full sheet", twoFullSheets, "太大"},
        {"a sheet name longer than its record", longSheetName, "已损坏"},
    };
    for (const auto &c : cases) {
        const QString text = refusal(save(c.bytes));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.what << ": " << text.toStdString();
    }
    EXPECT_TRUE(refusal(dir.filePath(QStringLiteral("missing.xls"))).contains(QStringLiteral("不能打开")));
    EXPECT_TRUE(refusal(save(good)).isEmpty());
}

// Other programs keep a workbook under 4096 bytes in the compound file's
// mini stream; such a file passes the screen and reads.
TEST_F(XlsReading, AWorkbookInTheMiniStreamReads)
{
    // Our stream without its padding: records up to the last EOF.
    const qsizetype streamSize = qsizetype(qFromLittleEndian<quint32>(
        good.constData() + (qFromLittleEndian<quint32>(good.constData() + 0x30) + 1) * 512 + 128 + 120));
    QByteArray stream = good.mid(512, streamSize);
    qsizetype end = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        if (type == 0 && size == 0)
            break;
        at += 4 + size;
        end = at;
    }
    stream.truncate(end);
    ASSERT_LT(stream.size(), 4096);
    const qsizetype miniSectors = (stream.size() + 63) / 64;
    const qsizetype containerSectors = (miniSectors * 64 + 511) / 512;

    // Sector 0 the FAT, 1 the directory, 2 the mini FAT, 3... the mini stream.
    QByteArray file((4 + containerSectors) * 512, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, 3);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, 1);
    put32(file, 0x30, 1);
    put32(file, 0x38, 4096);
    put32(file, 0x3C, 2);
    put32(file, 0x40, 1);
    put32(file, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    const auto sector = [](qsizetype k) { return (k + 1) * 512; };
    for (int i = 0; i < 128; ++i) {
        quint32 next = 0xFFFFFFFF;
        if (i == 0)
            next = 0xFFFFFFFD;
        else if (i == 1 || i == 2 || i == 3 + containerSectors - 1)
            next = 0xFFFFFFFE;
        else if (i >= 3 && i < 3 + containerSectors)
            next = quint32(i + 1);
        put32(file, sector(0) + 4 * i, next);
    }
    for (int i = 0; i < 128; ++i)
        put32(file, sector(2) + 4 * i, i + 1 < miniSectors ? quint32(i + 1) : i + 1 == miniSectors ? 0xFFFFFFFE : 0xFFFFFFFF);
    file.replace(sector(3), stream.size(), stream);
    const auto entry = [&](int index, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        const qsizetype at = sector(1) + 128 * index;
        for (qsizetype i = 0; i < name.size(); ++i)
            put16(file, at + 2 * i, name.at(i).unicode());
        put16(file, at + 64, quint16((name.size() + 1) * 2));
        file[at + 66] = char(type);
        file[at + 67] = 1;
        put32(file, at + 68, 0xFFFFFFFF);
        put32(file, at + 72, 0xFFFFFFFF);
        put32(file, at + 76, child);
        put32(file, at + 116, start);
        put32(file, at + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, 3, quint32(miniSectors * 64));
    entry(1, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, quint32(stream.size()));
    for (int unused = 2; unused < 4; ++unused) {
        put32(file, sector(1) + 128 * unused + 68, 0xFFFFFFFF);
        put32(file, sector(1) + 128 * unused + 72, 0xFFFFFFFF);
        put32(file, sector(1) + 128 * unused + 76, 0xFFFFFFFF);
    }

    const QString path = save(file);
    EXPECT_TRUE(refusal(path).isEmpty()) << refusal(path).toStdString();
    const Sheet sheet = readFirstSheet(path);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0][0], QStringLiteral("中国银行"));
    EXPECT_EQ(sheet.rows[0][1], QDate(2026, 12, 31));

    // The screen looks into the mini stream too.
    const qsizetype format = stream.indexOf(QByteArray("\x1E\x04", 2));
    ASSERT_GT(format, 0);
    put16(file, sector(3) + format + 6, 0xD00C);
    EXPECT_TRUE(refusal(save(file)).contains(QStringLiteral("已损坏")));
}

// The inputs with which fuzzing crashed FreeXL before the screen learned of
// them: each is refused, none reaches FreeXL.
TEST_F(XlsReading, InputsThatOnceCrashedFreeXLAreRefused)
{
    const QDir kept(QStringLiteral(ZP_ASSETS_DIR "/../tests/fuzz/regressions"));
    const QStringList inputs = kept.entryList({QStringLiteral("xls-*")}, QDir::Files);
    EXPECT_GE(inputs.size(), 5);
    for (const QString &input : inputs)
        EXPECT_FALSE(refusal(kept.filePath(input)).isEmpty()) << input.toStdString();
}

// FreeXL steps a day at a time to a date: cells of dates far beyond 9999
// would keep it busy for hours, so such a workbook is refused before.
TEST_F(XlsReading, DatesFreeXLWouldCountForHoursAreRefused)
{
    Rows rows = {{QStringLiteral("日期")}};
    for (int i = 0; i < 12; ++i)
        rows.push_back({QDate(2026, 1, 1).addDays(i)});
    const QString path = dir.filePath(QStringLiteral("dates.xls"));
    writeWorkbook(path, rows);
    EXPECT_TRUE(refusal(path).isEmpty());
    QByteArray far = fileBytes(path);
    for (int i = 0; i < 12; ++i)
        qToLittleEndian(2.1e9, far.data() + recordAt(far, 0x0203, i) + 10);
    EXPECT_TRUE(refusal(save(far)).contains(QStringLiteral("日期"))) << refusal(save(far)).toStdString();
}

TEST_F(XlsReading, DatesFollowTheWorkbooksDateSystem)
{
    const Sheet sheet1900 = readFirstSheet(save(good));
    ASSERT_EQ(sheet1900.rows.size(), 2u);
    EXPECT_EQ(sheet1900.rows[0][1], QDate(2026, 12, 31));
    EXPECT_EQ(sheet1900.rows[1][1], QDateTime(QDate(2100, 3, 1), QTime(12, 0)));

    // The same serials in a workbook counting from 1904 are 1462 days later.
    QByteArray from1904 = good;
    put16(from1904, recordAt(from1904, 0x0022) + 4, 1);
    const Sheet sheet1904 = readFirstSheet(save(from1904));
    ASSERT_EQ(sheet1904.rows.size(), 2u);
    EXPECT_EQ(sheet1904.rows[0][1], QDate(2026, 12, 31).addDays(1462));
    EXPECT_EQ(sheet1904.rows[1][1], QDateTime(QDate(2100, 3, 1).addDays(1462), QTime(12, 0)));
}
