#include "exchange/XlsScreen.h"
#include "exchange/CfbFile.h"

#include <QtEndian>
#include <vector>

namespace exchange {

namespace {

constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kDimensions = 0x0200;
constexpr qsizetype kMaxRecord = 8224;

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

    quint32 done = 0;
    qint64 pendingChars = 0; // of a string cut by the end of the last record
    qint64 pendingSkip = 0;
    for (size_t r = first; r < records.size() && done < count; ++r) {
        if (r != first && records[r].type != kContinue)
            break;
        const QByteArrayView d = records[r].data;
        qsizetype at = r == first ? 8 : 0;
        if (pendingChars > 0) {
            if (d.isEmpty())
                return damaged();
            const qint64 width = (d.at(0) & 1) ? 2 : 1;
            // FreeXL takes the rest of the text from this one record.
            if (1 + pendingChars * width > d.size())
                return QStringLiteral("含有超过一个记录长度的长文字（约4000字以上），不能读取；请在Excel中另存为.xlsx后再导入");
            at = 1 + pendingChars * width + pendingSkip;
            pendingChars = 0;
            ++done;
        }
        while (done < count && at < d.size()) {
            if (at + 3 > d.size())
                return damaged();
            const quint16 chars = get16(d, at);
            const quint8 flags = quint8(d.at(at + 2));
            // FreeXL reads the extended data's size (two of its four bytes)
            // before the count of formatting runs, and skips both after the text.
            qsizetype header = 3;
            qint64 skip = 0;
            if (flags & 0x04) {
                if (at + header + 4 > d.size())
                    return damaged();
                skip += get16(d, at + header);
                header += 4;
            }
            if (flags & 0x08) {
                if (at + header + 2 > d.size())
                    return damaged();
                skip += qint64(get16(d, at + header)) * 4;
                header += 2;
            }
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
        }
    }
    return {};
}

} // namespace

QString xlsScreenFault(const QByteArray &file)
{
    const std::optional<QByteArray> stream =
        cfbRegularStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream)
        return {}; // FreeXL judges what we cannot follow; no record of it can be long enough to matter
    std::vector<Record> records;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const quint16 type = get16(*stream, at);
        const quint16 size = get16(*stream, at + 2);
        if (type == 0 && size == 0)
            break;
        if (size > kMaxRecord || at + 4 + size > stream->size())
            return damaged();
        records.push_back({type, QByteArrayView(stream->constData() + at + 4, size)});
        at += 4 + size;
    }
    bool sstSeen = false;
    for (size_t r = 0; r < records.size(); ++r) {
        const Record &record = records[r];
        if (record.type == kSst && !sstSeen) {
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
        }
    }
    return {};
}

} // namespace exchange
