// The Excel 97-2003 writer's container and shared string table, checked by
// taking the file apart by the format's rules rather than only through FreeXL.
#include "WorkbookTestFiles.h"
#include "exchange/CfbFile.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The named stream of a compound file, followed through its FAT.
QByteArray cfbStream(const QByteArray &file, const QString &name)
{
    const auto sector = [&](quint32 k) { return file.mid((qsizetype(k) + 1) * 512, 512); };
    QList<quint32> fat;
    const quint32 fatSectors = u32(file, 0x2C);
    QList<quint32> fatList;
    for (quint32 i = 0; i < fatSectors && i < 109; ++i)
        fatList << u32(file, 0x4C + 4 * i);
    for (quint32 d = u32(file, 0x44), n = 0; n < u32(file, 0x48); ++n) {
        const QByteArray difat = sector(d);
        for (int i = 0; i < 127 && quint32(fatList.size()) < fatSectors; ++i)
            fatList << u32(difat, 4 * i);
        d = u32(difat, 508);
    }
    for (quint32 s : fatList) {
        const QByteArray f = sector(s);
        for (int i = 0; i < 128; ++i)
            fat << u32(f, 4 * i);
    }
    const auto chain = [&](quint32 start, quint32 size) {
        QByteArray out;
        for (quint32 k = start; k < quint32(fat.size()) && out.size() < qsizetype(size); k = fat[k])
            out += sector(k);
        return out.left(size);
    };
    const QByteArray directory = chain(u32(file, 0x30), 512);
    for (int e = 0; e < 4; ++e) {
        const QByteArray entry = directory.mid(128 * e, 128);
        const QString entryName = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry.constData()),
                                                      u16(entry, 64) / 2 - 1);
        if (entryName == name)
            return chain(u32(entry, 116), u32(entry, 120));
    }
    return {};
}

struct Record {
    quint16 type;
    qsizetype at; // of its header in the stream
    QByteArray data;
};

std::vector<Record> records(const QByteArray &stream)
{
    std::vector<Record> out;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const quint16 size = u16(stream, at + 2);
        if (type == 0 && size == 0)
            break; // the padding after the last EOF
        out.push_back({type, at, stream.mid(at + 4, size)});
        at += 4 + size;
    }
    return out;
}

// The strings of the SST and its CONTINUE records, read as MS-XLS describes
// them; also where each string starts in the stream.
struct SstStrings {
    QStringList strings;
    std::vector<qsizetype> starts;
};

SstStrings readSst(const std::vector<Record> &all)
{
    std::vector<const Record *> parts;
    for (const Record &r : all) {
        if (r.type == 0x00FC || (!parts.empty() && r.type == 0x003C && parts.back() == &r - 1))
            parts.push_back(&r);
    }
    SstStrings out;
    if (parts.empty())
        return out;
    size_t part = 0;
    qsizetype at = 8;
    const quint32 unique = u32(parts[0]->data, 4);
    for (quint32 i = 0; i < unique; ++i) {
        if (at == parts[part]->data.size()) {
            ++part;
            at = 0;
        }
        const QByteArray *d = &parts[part]->data;
        EXPECT_LE(at + 3, d->size()) << "string header split, string " << i;
        out.starts.push_back(parts[part]->at + 4 + at);
        const quint16 cch = u16(*d, at);
        bool wide = (*d)[at + 2] & 1;
        EXPECT_EQ((*d)[at + 2] & 0x0C, 0) << "no rich text or phonetic data is written";
        at += 3;
        QString text;
        while (text.size() < cch) {
            if (at == d->size()) { // the characters go on after a fresh flags byte
                ++part;
                EXPECT_LT(part, parts.size());
                if (part >= parts.size())
                    return out;
                d = &parts[part]->data;
                EXPECT_EQ(parts[part]->type, 0x003C);
                wide = (*d)[0] & 1;
                at = 1;
            }
            if (wide) {
                text += QChar(u16(*d, at));
                at += 2;
            } else {
                text += QChar(uchar((*d)[at]));
                at += 1;
            }
        }
        out.strings << text;
    }
    EXPECT_EQ(part + 1, parts.size());
    EXPECT_EQ(at, parts.back()->data.size());
    return out;
}

} // namespace

TEST(XlsWriter, SharedStringsCrossRecordBoundariesAsTheFormatSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xls"));
    // Long texts of both widths in an order that lands record ends in the
    // middle of characters, on a string's header and between strings.
    QStringList texts;
    for (int i = 0; i < 60; ++i) {
        const int length = 700 + 97 * i;
        texts << (i % 3 == 0 ? QString(length, QChar(u'汉')) + QString::number(i)
                             : QString(length, QLatin1Char('a' + i % 26)) + QString::number(i));
    }
    texts << QString(32767, QChar(u'长')) << QString(32767, QChar(0xE9)) << QStringLiteral("短");
    Rows rows = {{QStringLiteral("文字")}};
    for (const QString &t : texts)
        rows.push_back({t});
    rows.push_back({texts.at(1)}); // the same text twice is stored once
    writeWorkbook(path, rows);

    const QByteArray file = fileBytes(path);
    const QByteArray stream = cfbStream(file, QStringLiteral("Workbook"));
    ASSERT_GE(stream.size(), 4096);
    const std::vector<Record> all = records(stream);
    for (const Record &r : all)
        EXPECT_LE(r.data.size(), 8224) << std::hex << r.type;
    const SstStrings sst = readSst(all);
    ASSERT_EQ(sst.strings.size(), texts.size() + 1);
    EXPECT_EQ(sst.strings.front(), QStringLiteral("文字"));
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(sst.strings.at(i + 1), texts.at(i)) << i;

    // EXTSST points at the first string of every bucket.
    const auto ext = std::find_if(all.begin(), all.end(), [](const Record &r) { return r.type == 0x00FF; });
    ASSERT_NE(ext, all.end());
    const quint16 perBucket = u16(ext->data, 0);
    const qsizetype buckets = (ext->data.size() - 2) / 8;
    EXPECT_EQ(buckets, (sst.strings.size() + perBucket - 1) / perBucket);
    for (qsizetype b = 0; b < buckets; ++b) {
        const qsizetype start = sst.starts.at(size_t(b * perBucket));
        EXPECT_EQ(u32(ext->data, 2 + 8 * b), quint32(start)) << b;
        // cbOffset counts from the header of the record holding the string.
        const auto holder = std::find_if(all.rbegin(), all.rend(), [&](const Record &r) { return r.at < start; });
        EXPECT_EQ(u16(ext->data, 6 + 8 * b), quint16(start - holder->at)) << b;
    }

    // The sheet's cells name those strings; BOUNDSHEET points at its BOF.
    const auto sheet = std::find_if(all.begin(), all.end(), [](const Record &r) { return r.type == 0x0085; });
    ASSERT_NE(sheet, all.end());
    EXPECT_EQ(u16(stream, u32(sheet->data, 0)), 0x0809);
    EXPECT_EQ(u16(stream, u32(sheet->data, 0) + 6), 0x0010);
    std::vector<quint32> labels;
    for (const Record &r : all) {
        if (r.type == 0x00FD)
            labels.push_back(u32(r.data, 6));
    }
    ASSERT_EQ(labels.size(), rows.size());
    EXPECT_EQ(labels.back(), 2u);
    EXPECT_EQ(u32(all[size_t(std::distance(all.begin(), std::find_if(all.begin(), all.end(), [](const Record &r) {
                      return r.type == 0x00FC;
                  })))].data, 0),
              quint32(rows.size()));

    // FreeXL would read past its buffer for a text spread over three
    // records: the file is refused with the way out.
    try {
        readFirstSheet(path);
        ADD_FAILURE() << "read";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral(".xlsx"))) << e.what();
    }

    // Texts split once, each width continuing in each width, read back whole.
    const QString shorter = dir.filePath(QStringLiteral("shorter.xls"));
    Rows kept = {{QStringLiteral("文字")}};
    for (int i = 0; i < 40; ++i) {
        QString text = QString(1500 + 37 * i, QChar(i % 2 ? u'汉' : u'a'));
        text[i] = QChar(i % 3 ? u'b' : u'字'); // widths mixed inside some texts too
        kept.push_back({text});
    }
    writeWorkbook(shorter, kept);
    const std::vector<Record> keptRecords = records(cfbStream(fileBytes(shorter), QStringLiteral("Workbook")));
    EXPECT_GE(std::count_if(keptRecords.begin(), keptRecords.end(), [](const Record &r) { return r.type == 0x003C; }), 5);
    const Sheet read = readFirstSheet(shorter);
    ASSERT_EQ(read.rows.size(), kept.size() - 1);
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        EXPECT_EQ(read.rows[i][0], kept[i + 1][0]) << i;
}

TEST(XlsWriter, TheContainerHoldsTheStreamWholeAtEverySize)
{
    // Around the mini-stream cutoff, a sector, the FAT's first sector and the
    // header's 109 FAT sectors (beyond which DIFAT sectors list the rest).
    for (const qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(4095), qsizetype(4096), qsizetype(4097),
                                 qsizetype(512 * 126), qsizetype(512 * 127 + 1), qsizetype(109 * 128 * 512),
                                 qsizetype(109 * 128 * 512 + 512 * 200)}) {
        QByteArray stream(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            stream[i] = char(i * 7 + i / 511);
        const QByteArray file = cfbSingleStreamFile(QStringLiteral("Workbook"), stream);
        EXPECT_EQ(file.size() % 512, 0);
        QByteArray expected = stream;
        if (expected.size() < 4096)
            expected.append(4096 - expected.size(), '\0');
        EXPECT_TRUE(cfbStream(file, QStringLiteral("Workbook")) == expected) << size;
        EXPECT_EQ(u32(file, 0x48) > 0, u32(file, 0x2C) > 109) << size;
    }
}
