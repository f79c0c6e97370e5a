/*
 * Wraps one stream in a compound file with a single directory. The stream fills the first sectors,
 * followed by one directory sector, the FAT sectors and any DIFAT sectors, with the 512-byte
 * header in front of sector 0. The sector counts are settled first, because the FAT must also map
 * itself and the DIFAT. The header, directory entries, FAT chains and DIFAT list are then written
 * into a zero-filled buffer.
 */
#include "exchange/CfbFile.h"

#include <QtEndian>

namespace exchange {

namespace {

constexpr qsizetype kSector = 512;
constexpr qsizetype kMiniStreamCutoff = 4096;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr qsizetype kHeaderDifat = 109;  // FAT sector numbers in the header
constexpr qsizetype kPerFat = kSector / 4;      // entries in a FAT sector
constexpr qsizetype kPerDifat = kSector / 4 - 1; // FAT sector numbers in a DIFAT sector, then the next one

void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

// A directory entry: name, kind (1 storage, 2 stream, 5 root), its child, its start and size.
void directoryEntry(char *entry, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // At most 31 UTF-16 units are kept; the terminating zero comes from the zero-filled buffer and
    // is counted in the byte length.
    const QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
        put16(entry + 2 * i, n.at(i).unicode());
    put16(entry + 64, quint16((n.size() + 1) * 2));
    entry[66] = char(type);
    entry[67] = 1; // black: a tree of one node is balanced
    put32(entry + 68, kNoStream);
    put32(entry + 72, kNoStream);
    put32(entry + 76, child);
    put32(entry + 116, start);
    put32(entry + 120, size);
}

} // namespace

QByteArray cfbSingleStreamFile(const QString &streamName, QByteArray stream)
{
    // Padding to the cutoff keeps the stream out of the mini stream, so no mini FAT is needed; the
    // directory records the padded size.
    if (stream.size() < kMiniStreamCutoff)
        stream.append(kMiniStreamCutoff - stream.size(), '\0');
    const qsizetype streamSectors = (stream.size() + kSector - 1) / kSector;
    // The FAT must map itself and the DIFAT sectors too: grow until it fits.
    qsizetype fatSectors = 1;
    qsizetype difatSectors = 0;
    for (;;) {
        // Example: a 4096-byte stream takes 8 sectors, and 8 + 1 + 1 = 10 entries need one FAT
        // sector and no DIFAT, so the loop stops at once.
        const qsizetype total = streamSectors + 1 + fatSectors + difatSectors;
        const qsizetype needFat = (total + kPerFat - 1) / kPerFat;
        const qsizetype needDifat = needFat > kHeaderDifat ? (needFat - kHeaderDifat + kPerDifat - 1) / kPerDifat : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 directorySector = quint32(streamSectors);
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);
    const qsizetype sectors = streamSectors + 1 + fatSectors + difatSectors;

    // One extra sector holds the header, so sector k starts at byte (k + 1) × 512.
    QByteArray file((sectors + 1) * kSector, '\0');
    char *header = file.data();
    memcpy(header, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(header + 0x18, 0x003E);
    put16(header + 0x1A, 0x0003);
    put16(header + 0x1C, 0xFFFE);
    put16(header + 0x1E, 9);
    put16(header + 0x20, 6);
    put32(header + 0x2C, quint32(fatSectors));
    put32(header + 0x30, directorySector);
    put32(header + 0x38, quint32(kMiniStreamCutoff));
    put32(header + 0x3C, kEndOfChain);
    put32(header + 0x40, 0);
    put32(header + 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(header + 0x48, quint32(difatSectors));
    // The header names up to 109 FAT sectors; its remaining slots are marked free.
    for (qsizetype i = 0; i < kHeaderDifat; ++i)
        put32(header + 0x4C + 4 * i, i < fatSectors ? firstFat + quint32(i) : kFree);

    auto sector = [&](qsizetype k) { return file.data() + (k + 1) * kSector; };
    memcpy(sector(0), stream.constData(), size_t(stream.size()));

    char *directory = sector(directorySector);
    // The root's only child is entry 1, and it owns no mini stream, hence end of chain and size 0.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(directory + 128, streamName, 2, kNoStream, 0, quint32(stream.size()));
    // The sector holds four 128-byte entries; the two unused ones get no siblings and no child,
    // and the rest of each stays zero.
    for (int unused = 2; unused < 4; ++unused) {
        char *entry = directory + 128 * unused;
        put32(entry + 68, kNoStream);
        put32(entry + 72, kNoStream);
        put32(entry + 76, kNoStream);
    }

    auto setFat = [&](qsizetype k, quint32 value) {
        // FAT entry k lies in FAT sector k / 128, at byte 4 × (k mod 128).
        put32(sector(firstFat + quint32(k / kPerFat)) + 4 * (k % kPerFat), value);
    };
    for (qsizetype k = 0; k < fatSectors * kPerFat; ++k)
        setFat(k, kFree);
    for (qsizetype k = 0; k < streamSectors; ++k)
        setFat(k, k + 1 < streamSectors ? quint32(k + 1) : kEndOfChain);
    setFat(directorySector, kEndOfChain);
    for (qsizetype k = 0; k < fatSectors; ++k)
        setFat(firstFat + k, kFatSector);
    for (qsizetype k = 0; k < difatSectors; ++k)
        setFat(firstDifat + k, kDifatSector);

    // FAT sectors past the header's 109 are listed in the DIFAT chain.
    for (qsizetype d = 0; d < difatSectors; ++d) {
        char *difat = sector(firstDifat + d);
        for (qsizetype i = 0; i < kPerDifat; ++i) {
            // Slot i of DIFAT sector d names FAT sector 109 + d × 127 + i; its last 4 bytes link
            // to the next DIFAT sector or end the chain.
            const qsizetype fat = kHeaderDifat + d * kPerDifat + i;
            put32(difat + 4 * i, fat < fatSectors ? firstFat + quint32(fat) : kFree);
        }
        put32(difat + 4 * kPerDifat, d + 1 < difatSectors ? firstDifat + quint32(d + 1) : kEndOfChain);
    }
    return file;
}

} // namespace exchange
