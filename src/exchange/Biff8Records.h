#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace exchange::biff8 {

// Record types of the BIFF8 workbook stream written here.
enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    Date1904 = 0x0022,
    Font = 0x0031,
    Format = 0x041E,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    ExtSst = 0x00FF,
    ColInfo = 0x007D,
    Dimensions = 0x0200,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Window2 = 0x023E,
};

// A record's data never exceeds this; longer data goes on in CONTINUE records.
inline constexpr qsizetype kMaxRecordData = 8224;

inline void put8(QByteArray &out, quint8 v) { out.append(char(v)); }
inline void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
inline void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
inline void putDouble(QByteArray &out, double v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

void appendRecord(QByteArray &stream, quint16 type, const QByteArray &data);

// A string with its length in a byte (short) or two, in one byte per
// character when every one fits (Latin-1), else in UTF-16LE.
QByteArray unicodeString(const QString &text, bool shortLength);

// The shared string table: each distinct text once, cells refer to it by index.
class SharedStrings {
public:
    quint32 indexOf(const QString &text);
    // Appends SST with its CONTINUE records and the EXTSST index to the stream.
    void write(QByteArray &stream) const;

private:
    QHash<QString, quint32> indexes_;
    QStringList strings_;
    quint32 references_ = 0;
};

} // namespace exchange::biff8
