/*
 * Builds pieces of a BIFF8 workbook stream. appendRecord frames data as a record with its type and
 * a 16-bit length. unicodeString encodes text at one byte per character when it can. SharedStrings
 * gathers distinct cell texts through indexOf, and write later emits them as SST, CONTINUE and
 * EXTSST records.
 */
#include "exchange/Biff8Records.h"

#include <algorithm>

namespace exchange::biff8 {

void appendRecord(QByteArray &stream, quint16 type, const QByteArray &data)
{
    // The 4-byte header is the type, then the data length, both little-endian.
    put16(stream, type);
    put16(stream, quint16(data.size()));
    stream.append(data);
}

namespace {

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

void appendCharacters(QByteArray &out, QStringView text, bool wide)
{
    for (QChar c : text) {
        if (wide)
            put16(out, c.unicode());
        else
            put8(out, quint8(c.unicode()));
    }
}

} // namespace

QByteArray unicodeString(const QString &text, bool shortLength)
{
    QByteArray out;
    // The length counts UTF-16 units, not bytes; the flags byte after it is 1 for two bytes per
    // character.
    if (shortLength)
        put8(out, quint8(text.size()));
    else
        put16(out, quint16(text.size()));
    const bool wide = !fitsLatin1(text);
    put8(out, wide ? 1 : 0);
    appendCharacters(out, text, wide);
    return out;
}

quint32 SharedStrings::indexOf(const QString &text)
{
    // Every call counts, repeats included, toward the SST's total reference count; only a first
    // occurrence gets a new index, the number of strings so far.
    ++references_;
    auto it = indexes_.constFind(text);
    if (it == indexes_.constEnd()) {
        it = indexes_.insert(text, quint32(strings_.size()));
        strings_ << text;
    }
    return *it;
}

void SharedStrings::write(QByteArray &stream) const
{
    // EXTSST points at every bucket's first string so a reader can seek; a
    // bucket holds at least 8 strings and there are at most 128 buckets.
    const quint16 perBucket = quint16(std::max<qsizetype>(8, (strings_.size() + 127) / 128));
    QByteArray buckets;

    quint16 type = Sst;
    qsizetype recordStart = stream.size();
    QByteArray data;
    put32(data, references_);
    put32(data, quint32(strings_.size()));
    auto flush = [&] {
        appendRecord(stream, type, data);
        type = Continue;
        recordStart = stream.size();
        data.clear();
    };
    for (qsizetype i = 0; i < strings_.size(); ++i) {
        const QString &text = strings_.at(i);
        const bool wide = !fitsLatin1(text);
        const qsizetype width = wide ? 2 : 1;
        // The string's header and its first character stay in one record.
        if (data.size() + 3 + (text.isEmpty() ? 0 : width) > kMaxRecordData)
            flush();
        if (i % perBucket == 0) {
            // Taken after any flush, so it points at the string's own start: its absolute stream
            // offset past the record header, then its offset inside the record.
            put32(buckets, quint32(recordStart + 4 + data.size()));
            put16(buckets, quint16(4 + data.size()));
            put16(buckets, 0);
        }
        put16(data, quint16(text.size()));
        put8(data, wide ? 1 : 0);
        qsizetype done = 0;
        for (;;) {
            // Dividing by width keeps a two-byte character from being split between records.
            const qsizetype room = (kMaxRecordData - data.size()) / width;
            const qsizetype n = std::min(room, text.size() - done);
            appendCharacters(data, QStringView(text).mid(done, n), wide);
            done += n;
            if (done == text.size())
                break;
            // The characters go on in the next record after a fresh flags byte.
            flush();
            put8(data, wide ? 1 : 0);
        }
    }
    flush();

    QByteArray ext;
    put16(ext, perBucket);
    ext.append(buckets);
    appendRecord(stream, ExtSst, ext);
}

} // namespace exchange::biff8
