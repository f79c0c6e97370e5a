#include "exchange/XlsScreen.h"

#include <QHash>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace exchange {

namespace {

constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kDimensions = 0x0200;
constexpr qsizetype kMaxRecord = 8224;
// One full BIFF8 sheet (65536 × 256) and a little: FreeXL keeps 16 bytes a cell.
constexpr qint64 kMaxClaimedCells = 20 * 1000 * 1000;

struct Record {
    quint16 type;
    QByteArrayView data;
};

quint16 get16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint16>(b.data() + at); }
quint32 get32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint32>(b.data() + at); }

QString damaged() { return QStringLiteral("已损坏"); }

// Walks the shared string table's records the way FreeXL does and tells
// whether it would stay inside them.
QString sstFault(const std::vector<Record> &records, size_t first)
{
    const QByteArrayView sst = records[first].data;
    if (sst.size() < 8)
        return damaged();
    qint64 total = 0;
    for (size_t r = first; r < records.size() && (r == first || records[r].type == kContinue); ++r)
        total += records[r].data.size();
    const quint32 count = get32(sst, 4);
    if (qint64(count) > total / 3 + 1) // each string takes three bytes at least
        return damaged();

    // FreeXL keeps the place of a text and of the data after it in 32 bits;
    // data running past a record is skipped at the start of the next one,
    // unchecked.
    constexpr qint64 kPlaces = qint64(1) << 32;
    quint32 done = 0;
    qint64 pendingChars = 0; // of a string cut by the end of the last record
    qint64 pendingSkip = 0;
    qint64 carried = 0; // bytes of the last text's data in the next record
    for (size_t r = first; r < records.size() && done < count; ++r) {
        if (r != first && records[r].type != kContinue)
            break;
        const QByteArrayView d = records[r].data;
        qint64 at = r == first ? 8 : 0;
        if (pendingChars > 0) {
            if (d.isEmpty())
                return damaged();
            const qint64 width = (d.at(0) & 1) ? 2 : 1;
            // FreeXL takes the rest of the text from this one record.
            if (1 + pendingChars * width > d.size())
                return QStringLiteral("含有超过一个记录长度的长文字（约4000字以上），不能读取；请在Excel中另存为.xlsx后再导入");
            // What runs past this record after such a text is not skipped
            // in the next one.
            at = 1 + pendingChars * width + pendingSkip;
            pendingChars = 0;
            carried = 0;
            ++done;
            if (at >= kPlaces)
                return damaged();
        }
        while (done < count && at < d.size()) {
            at += carried;
            carried = 0;
            if (at + 3 > d.size())
                return damaged();
            const quint16 chars = get16(d, at);
            const quint8 flags = quint8(d.at(at + 2));
            // The count of formatting runs (four bytes each) comes first,
            // then the extended data's size; both are skipped after the text.
            qsizetype header = 3;
            qint64 skip = 0;
            if (flags & 0x08) {
                if (at + header + 2 > d.size())
                    return damaged();
                skip += qint64(get16(d, at + header)) * 4;
                header += 2;
            }
            if (flags & 0x04) {
                if (at + header + 4 > d.size())
                    return damaged();
                skip += get32(d, at + header);
                header += 4;
            }
            skip %= kPlaces;
            const qint64 width = (flags & 1) ? 2 : 1;
            at += header;
            const qint64 available = d.size() - at;
            if (qint64(chars) * width > available) {
                pendingChars = chars - available / width;
                pendingSkip = skip;
                at = d.size();
                break;
            }
            at += qint64(chars) * width + skip;
            ++done;
            if (at >= kPlaces)
                return damaged();
            if (at > d.size())
                carried = at - d.size();
        }
    }
    // A text left cut at the table's end stays pending in FreeXL, which
    // takes the next table it parses (its second pass over a workbook
    // reads the first again) for the rest.
    if (pendingChars > 0)
        return damaged();
    return {};
}

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;

// The workbook stream as FreeXL finds it: the FAT from the header's list and
// the DIFAT chain, the first directory sector only, the first entry named
// "Workbook" or "Book" whatever its kind, and the mini stream read from its
// start when there is a mini FAT and the stream is no longer than the cutoff.
// A file FreeXL would stop reading safely gives no stream; one where it
// would read past its buffers gives the fault.
struct Located {
    std::optional<QByteArray> stream;
    QString fault;
    qint64 headersEnd = -1; // records start before this; their data may go on to the stream's end
    bool cut = false;       // the chain broke off: FreeXL stops at the record running into the break
};

// A directory entry's name as FreeXL reads it: its stated length (at most
// the 64-byte field, checked first), up to the first NUL.
QString entryName(QByteArrayView entry)
{
    const quint16 nameBytes = std::min<quint16>(get16(entry, 64), 64);
    QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry.data()), nameBytes / 2);
    const qsizetype nul = name.indexOf(QChar(0));
    return nul < 0 ? name : name.left(nul);
}

// The entry FreeXL stops at: named Workbook or Book, with a start other than
// FFFFFFFF, which it takes for "not found yet".
bool isWorkbookEntry(QByteArrayView entry)
{
    const QString name = entryName(entry);
    return (name == QLatin1String("Workbook") || name == QLatin1String("Book")) && get32(entry, 116) != kFree;
}

Located locateWorkbookStream(const QByteArray &file)
{
    if (file.size() < 512)
        return {};
    const QByteArrayView header(file.constData(), 512);
    const quint16 shift = get16(header, 0x1E);
    if (shift != 9 && shift != 12)
        return {};
    const qsizetype size = qsizetype(1) << shift;
    const qint64 sectors = file.size() / size - 1;
    // FreeXL computes a sector's place in 32 bits, so a huge sector number
    // wraps round to one inside the file: so does this.
    const auto sectorAt = [&](quint32 k) -> std::optional<QByteArrayView> {
        const quint32 at = (k + 1u) * quint32(size);
        if (qint64(at) + size > file.size())
            return std::nullopt;
        return QByteArrayView(file.constData() + at, size);
    };

    // The directory's first sector is read whatever the FAT says: a name
    // longer than its field is refused before anything else can go astray.
    const std::optional<QByteArrayView> directory = sectorAt(get32(header, 0x30));
    for (qsizetype at = 0; directory && at + 128 <= directory->size(); at += 128) {
        const QByteArrayView entry(directory->data() + at, 128);
        const quint16 nameBytes = get16(entry, 64);
        if (nameBytes > 64) // FreeXL converts that many bytes of a 64-byte name
            return {{}, damaged()};
        if (isWorkbookEntry(entry))
            break;
    }

    std::vector<quint32> fat;
    const auto addFatSector = [&](quint32 k) {
        const std::optional<QByteArrayView> s = sectorAt(k);
        if (!s)
            return false;
        for (qsizetype i = 0; i < size / 4; ++i)
            fat.push_back(get32(*s, 4 * i));
        return true;
    };
    for (qsizetype i = 0; i < 109; ++i) {
        const quint32 k = get32(header, 0x4C + 4 * i);
        if (k != kFree && !addFatSector(k))
            return {};
    }
    const quint32 difatCount = get32(header, 0x48);
    if (qint64(difatCount) > sectors) // FreeXL would go round the chain that many times
        return {{}, damaged()};
    // FreeXL takes a DIFAT sector or a FAT sector it cannot read for success
    // and goes on with the FAT it has; only a chain ending early stops it.
    quint32 difat = get32(header, 0x44);
    for (quint32 block = 0; block < difatCount;) {
        const std::optional<QByteArrayView> d = sectorAt(difat);
        if (!d)
            break;
        ++block;
        bool end = false;
        bool unreadable = false;
        for (qsizetype i = 0; i < size / 4 && !end && !unreadable; ++i) {
            const quint32 v = get32(*d, 4 * i);
            if (v == kEndOfChain)
                end = true;
            else if (i == size / 4 - 1)
                difat = v;
            else if (v != kFree)
                unreadable = !addFatSector(v);
        }
        if (unreadable || block == difatCount)
            break;
        if (end)
            return {};
    }
    if (qint64(fat.size()) > sectors * 4 + 4096)
        return {{}, damaged()};
    // A chain's bytes as far as it goes, and whether it went all the way.
    // FreeXL parses a stream's records sector by sector as it reads them, so
    // what lies before a break is read all the same.
    const auto chain = [&](quint32 start, qint64 bytes, bool *whole) {
        QByteArray out;
        *whole = false;
        for (quint32 k = start; out.size() < bytes;) {
            const std::optional<QByteArrayView> s = sectorAt(k);
            if (!s || out.size() > file.size() * 2)
                return out;
            out.append(s->data(), s->size());
            if (k >= fat.size())
                return out;
            k = fat[k];
        }
        out.truncate(bytes);
        *whole = true;
        return out;
    };

    if (!directory)
        return {};
    quint32 miniStart = kEndOfChain;
    quint32 miniLength = 0;
    for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
        const QByteArrayView entry(directory->data() + at, 128);
        if (entryName(entry) == QLatin1String("Root Entry")) {
            miniStart = get32(entry, 116);
            miniLength = get32(entry, 120);
        }
        if (!isWorkbookEntry(entry))
            continue;
        const quint32 start = get32(entry, 116);
        const quint32 length = get32(entry, 120);
        const quint32 cutoff = get32(header, 0x40) > 0 ? get32(header, 0x38) : 0;
        bool whole = false;
        if (length > cutoff) {
            const QByteArray stream = chain(start, std::min<qint64>(length, file.size()), &whole);
            return {stream, {}, -1, !whole};
        }
        // In the mini stream, read from its start; FreeXL takes records
        // whole from it as long as their headers lie within the length.
        if (qint64(miniLength) > file.size())
            return {{}, damaged()};
        const QByteArray mini = chain(miniStart, miniLength, &whole);
        if (!whole) // FreeXL reads the mini stream whole before anything in it
            return {};
        return {mini, {}, std::min<qint64>(length, mini.size())};
    }
    return {};
}

// Whether a string at a record's offset lies within it: its character count
// in one byte or two, in BIFF8 a flags byte with the optional run count and
// extension size, then the characters, one byte or two each.
bool stringFits(QByteArrayView d, qsizetype at, bool shortCount, bool biff8)
{
    const qsizetype countBytes = shortCount ? 1 : 2;
    if (at + countBytes > d.size())
        return false;
    const qint64 chars = shortCount ? quint8(d.at(at)) : get16(d, at);
    at += countBytes;
    qint64 width = 1;
    if (biff8) {
        if (at + 1 > d.size())
            return false;
        const quint8 flags = quint8(d.at(at));
        width = (flags & 1) ? 2 : 1;
        at += 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    }
    return at + chars * width <= d.size();
}

// FreeXL copies the strings of these records by their stated lengths.
bool stringsFit(const Record &record, bool biff8)
{
    switch (record.type) {
    case 0x041E: // FORMAT
        return stringFits(record.data, 2, !biff8, biff8);
    case 0x0085: // BOUNDSHEET
        return stringFits(record.data, 6, true, biff8);
    case 0x0204: // LABEL
    case 0x00D6: // RSTRING
        return stringFits(record.data, 6, false, biff8);
    default:
        return true;
    }
}

// FreeXL turns a date cell's number into text by stepping a day at a time
// from 1900, some forty thousand steps for a date of today and up to two
// billion for a number far past 9999: a sheet of such cells would keep it
// busy for hours. The steps the cells with FreeXL's date formats would take
// are added up; a workbook asking for more than a long minute is refused.
constexpr double kMaxDateSteps = 2e10;

double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

bool dateSteps(const std::vector<Record> &records)
{
    bool biff8 = true;
    std::vector<quint16> xfFormats;
    QHash<quint16, bool> customDates;
    double steps = 0;
    const auto isDate = [&](quint16 xf) {
        if (xf >= xfFormats.size())
            return false;
        const quint16 format = xfFormats[xf];
        if ((format >= 14 && format <= 17) || format == 22)
            return true;
        return customDates.value(format, false);
    };
    const auto add = [&](quint16 xf, double value) {
        if (isDate(xf) && value >= 1)
            steps += std::min(std::floor(value), 2147483647.0);
    };
    for (size_t r = 0; r < records.size(); ++r) {
        const Record &record = records[r];
        const QByteArrayView d = record.data;
        switch (record.type) {
        case 0x0809: // BOF
            if (r == 0 && d.size() >= 2)
                biff8 = get16(d, 0) == 0x0600;
            break;
        case 0x00E0: // XF
            if (d.size() >= 4)
                xfFormats.push_back(get16(d, 2));
            break;
        case 0x041E: { // FORMAT: FreeXL counts its letters
            if (d.size() < 2)
                break;
            int y = 0, m = 0, dd = 0, h = 0;
            for (qsizetype i = biff8 ? 5 : 3; i < d.size(); ++i) {
                const char c = char(QChar::toLower(uchar(d.at(i))));
                y += c == 'y';
                m += c == 'm';
                dd += c == 'd';
                h += c == 'h';
            }
            customDates.insert(get16(d, 0), (y && m && dd && h) || (y && m) || (m && dd));
            break;
        }
        case 0x0203: // NUMBER
            if (d.size() >= 14) {
                add(get16(d, 4), qFromLittleEndian<double>(d.data() + 6));
            }
            break;
        case 0x027E: // RK
            if (d.size() >= 10)
                add(get16(d, 4), rkValue(get32(d, 6)));
            break;
        case 0x00BD: // MULRK
            for (qsizetype at = 4; at + 6 <= d.size() - 2; at += 6)
                add(get16(d, at), rkValue(get32(d, at + 2)));
            break;
        default:
            break;
        }
        if (steps > kMaxDateSteps)
            return false;
    }
    return true;
}

} // namespace

QString xlsScreenFault(const QByteArray &file)
{
    const Located located = locateWorkbookStream(file);
    if (!located.fault.isEmpty())
        return located.fault;
    if (!located.stream)
        return {}; // FreeXL stops at what we could not follow
    const QByteArray &stream = *located.stream;
    const qint64 headersEnd = located.headersEnd < 0 ? stream.size() : located.headersEnd;
    std::vector<Record> records;
    for (qsizetype at = 0; at + 4 <= headersEnd;) {
        const quint16 type = get16(stream, at);
        const quint16 size = get16(stream, at + 2);
        if (type == 0 && size == 0)
            break;
        if (size > kMaxRecord)
            return damaged();
        if (at + 4 + size > stream.size()) {
            if (located.cut)
                break;
            return damaged();
        }
        records.push_back({type, QByteArrayView(stream.constData() + at + 4, size)});
        at += 4 + size;
    }
    const bool biff8 = !records.empty() && records.front().data.size() >= 2 && get16(records.front().data, 0) == 0x0600;
    bool sstSeen = false;
    qint64 claimedCells = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        const Record &record = records[r];
        if (!stringsFit(record, biff8))
            return damaged();
        if (record.type == kSst) {
            // A second table would be taken for the first one's continuation.
            if (sstSeen)
                return damaged();
            sstSeen = true;
            const QString fault = sstFault(records, r);
            if (!fault.isEmpty())
                return fault;
        } else if (record.type == kDimensions && record.data.size() >= 10) {
            const bool wide = record.data.size() >= 14; // BIFF8 counts rows in 32 bits
            const quint32 lastRow = wide ? get32(record.data, 4) : get16(record.data, 2);
            const quint16 lastColumn = get16(record.data, wide ? 10 : 6);
            if (lastRow > 65536 || lastColumn > 256)
                return damaged();
            // FreeXL makes room for every sheet's cells at once.
            claimedCells += qint64(lastRow) * lastColumn;
            if (claimedCells > kMaxClaimedCells)
                return QStringLiteral("太大（工作表的单元格太多），不能读取");
        }
    }
    if (!dateSteps(records))
        return QStringLiteral("的日期单元格太多或日期太大，不能读取");
    return {};
}

} // namespace exchange
