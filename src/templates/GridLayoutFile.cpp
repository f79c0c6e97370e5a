/*
 * Reads and writes a grid's column layout as a tagged binary stream, where each value is a kind
 * byte followed by its data in little-endian order. write() builds the stream for a Layout through
 * Writer. Reader walks a byte array with a cursor and throws Damaged on anything short, unknown or
 * nested too deep; read() is the only place that catches it, turning it into error text. read()
 * keeps the four column settings and passes every other value through skipValue. save and load
 * wrap these with the file system.
 */
#include "templates/GridLayoutFile.h"

#include "common/Gbk.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace gridlayout {

namespace {

// Value kinds of the stream.
enum : quint8 {
    // Each value in the stream opens with one of these kind bytes; Reader dispatches on them,
    // while Writer emits only the string, integer, false, list, collection and null kinds.
    vaNull = 0x00, vaList = 0x01, vaInt8 = 0x02, vaInt16 = 0x03, vaInt32 = 0x04, vaExtended = 0x05,
    vaString = 0x06, vaIdent = 0x07, vaFalse = 0x08, vaTrue = 0x09, vaBinary = 0x0A, vaSet = 0x0B,
    vaLString = 0x0C, vaNil = 0x0D, vaCollection = 0x0E, vaSingle = 0x0F, vaCurrency = 0x10, vaDate = 0x11,
    vaWString = 0x12, vaInt64 = 0x13, vaUTF8String = 0x14, vaDouble = 0x15, vaQWord = 0x16,
};

const QByteArray Signature("TPF0");

// A grid's column list nests lists and collections two or three deep; a stream
// nesting far deeper is damaged, and following it would only exhaust the stack.
constexpr int MaxNesting = 32;
// A layout of a few hundred columns takes some kilobytes.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// Thrown for any malformed stream and caught only in read(), where why becomes the error text.
struct Damaged {
    QString why;
};

// Holds a reference to the bytes, so they must outlive the reader. pos_ is the cursor every fetch
// advances, and each fetch goes through need(), so a short stream throws instead of reading past
// the end.
class Reader {
public:
    explicit Reader(const QByteArray &b) : b_(b) {}

    bool atEnd() const { return pos_ >= b_.size(); }
    quint8 byte()
    {
        need(1);
        return quint8(b_[pos_++]);
    }
    quint8 peek() const
    {
        if (atEnd())
            throw Damaged{QStringLiteral("文件在第 %1 字节处提前结束").arg(pos_)};
        return quint8(b_[pos_]);
    }
    QByteArray bytes(qint64 n)
    {
        need(n);
        QByteArray out = b_.mid(pos_, n);
        pos_ += n;
        return out;
    }
    template <typename T>
    T number()
    {
        need(sizeof(T));
        T v = qFromLittleEndian<T>(b_.constData() + pos_);
        pos_ += sizeof(T);
        return v;
    }
    QByteArray shortString() { return bytes(byte()); }

    // A text value of any string kind.
    QString text()
    {
        const quint8 kind = byte();
        switch (kind) {
        case vaString:
        case vaIdent:
            return gbk::decode(shortString());
        case vaLString:
            return gbk::decode(bytes(number<quint32>()));
        case vaUTF8String:
            return QString::fromUtf8(bytes(number<quint32>()));
        case vaWString:
        case vaDouble: { // the UTF-16 string of writers that number it 0x15
            const quint32 units = number<quint32>();
            // The unit count is widened to qint64 before doubling, so 0xFFFFFFFF units ask for
            // 8589934590 bytes and fail in need() rather than wrapping.
            const QByteArray raw = bytes(qint64(units) * 2);
            QString s(int(units), Qt::Uninitialized);
            for (quint32 i = 0; i < units; ++i)
                s[int(i)] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
            return s;
        }
        default:
            throw Damaged{QStringLiteral("第 %1 字节处应为文字").arg(pos_ - 1)};
        }
    }
    qint64 integer()
    {
        switch (byte()) {
        case vaInt8: return number<qint8>();
        case vaInt16: return number<qint16>();
        case vaInt32: return number<qint32>();
        case vaInt64: return number<qint64>();
        default: throw Damaged{QStringLiteral("第 %1 字节处应为整数").arg(pos_ - 1)};
        }
    }
    bool boolean()
    {
        switch (byte()) {
        case vaTrue: return true;
        case vaFalse: return false;
        default: throw Damaged{QStringLiteral("第 %1 字节处应为真假值").arg(pos_ - 1)};
        }
    }

    // Passes over one value of a setting this program does not keep.
    void skipValue()
    {
        const quint8 kind = byte();
        // The guard is made before descending and undone by its destructor even while a Damaged
        // propagates, so depth_ counts only the list and collection levels still open.
        if (kind == vaList || kind == vaCollection) {
            const Nesting nested(*this);
            skipNested(kind);
            return;
        }
        switch (kind) {
        case vaNull: case vaFalse: case vaTrue: case vaNil: return;
        case vaInt8: bytes(1); return;
        case vaInt16: bytes(2); return;
        case vaInt32: case vaSingle: bytes(4); return;
        case vaExtended: bytes(10); return;
        case vaCurrency: case vaDate: case vaInt64: case vaDouble: case vaQWord: bytes(8); return;
        case vaString: case vaIdent: shortString(); return;
        case vaBinary: case vaLString: case vaUTF8String: bytes(number<quint32>()); return;
        case vaWString: bytes(qint64(number<quint32>()) * 2); return;
        case vaSet:
            while (!shortString().isEmpty()) {
            }
            return;
        default:
            throw Damaged{QStringLiteral("第 %1 字节处的值类型 %2 未知").arg(pos_ - 1).arg(kind)};
        }
    }

    // One item of a collection, its settings given to onProperty; false at the
    // end of the collection.
    template <typename Fn>
    bool collectionItem(Fn &&onProperty)
    {
        // An item is an optional order integer, then vaList, then name/value pairs until vaNull.
        // onProperty gets each name and must consume its value; otherwise the next name would be
        // read from the value's bytes.
        quint8 b = byte();
        if (b == vaNull)
            return false;
        if (b == vaInt8 || b == vaInt16 || b == vaInt32) { // the item's order, which reading ignores
            --pos_;
            integer();
            b = byte();
        }
        if (b != vaList)
            throw Damaged{QStringLiteral("第 %1 字节处应为列的开始").arg(pos_ - 1)};
        while (peek() != vaNull)
            onProperty(shortString());
        byte();
        return true;
    }

private:
    // Raises depth_ for its lifetime and throws once more than MaxNesting levels are open; copying
    // is deleted so no copy can decrement a second time.
    class Nesting {
    public:
        explicit Nesting(Reader &r) : r_(r)
        {
            if (++r_.depth_ > MaxNesting)
                throw Damaged{QStringLiteral("第 %1 字节处的嵌套层数超过 %2 层").arg(r_.pos_ - 1).arg(MaxNesting)};
        }
        ~Nesting() { --r_.depth_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Reader &r_;
    };

    // A list holds values until a vaNull, which is consumed; a collection holds items until
    // collectionItem reports its end, each of their settings skipped.
    void skipNested(quint8 kind)
    {
        if (kind == vaList) {
            while (peek() != vaNull)
                skipValue();
            byte();
        } else {
            while (collectionItem([this](const QByteArray &) { skipValue(); })) {
            }
        }
    }

    void need(qint64 n) const
    {
        if (n < 0 || pos_ + n > b_.size())
            throw Damaged{QStringLiteral("文件在第 %1 字节处提前结束").arg(pos_)};
    }
    const QByteArray &b_;
    qint64 pos_ = 0;
    int depth_ = 0;
};

class Writer {
public:
    void byte(quint8 b) { out.append(char(b)); }
    void shortString(const QByteArray &s)
    {
        byte(quint8(qMin<qsizetype>(s.size(), 255)));
        out.append(s.left(255));
    }
    void text(const QString &s)
    {
        // A text whose GBK form exceeds 255 bytes, say 300, gets vaLString and a four-byte length
        // instead of being cut by shortString.
        const QByteArray bytes = gbk::encode(s);
        if (bytes.size() <= 255) {
            byte(vaString);
            shortString(bytes);
        } else {
            byte(vaLString);
            number<quint32>(quint32(bytes.size()));
            out.append(bytes);
        }
    }
    void integer(qint64 v)
    {
        // Uses the smallest of three widths: 100 becomes vaInt8 64, 300 becomes vaInt16 2C 01, and
        // anything outside the 16-bit range goes to vaInt32.
        if (v >= -128 && v <= 127) {
            byte(vaInt8);
            number<qint8>(qint8(v));
        } else if (v >= -32768 && v <= 32767) {
            byte(vaInt16);
            number<qint16>(qint16(v));
        } else {
            byte(vaInt32);
            number<qint32>(qint32(v));
        }
    }
    template <typename T>
    void number(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        out.append(b, sizeof(T));
    }
    QByteArray out;
};

} // namespace

// Builds one wrapper with an empty name whose only property is the Columns collection. Each item
// carries FieldName always, Title.Caption and Width only when present, and Visible only when
// false, matching the defaults read() starts from.
QByteArray write(const Layout &layout)
{
    Writer w;
    w.out = Signature;
    w.shortString("TColumnsWrapper");
    w.shortString({});
    w.shortString("Columns");
    w.byte(vaCollection);
    for (const Column &c : layout) {
        w.byte(vaList);
        // In the order a grid publishes them.
        w.shortString("FieldName");
        w.text(c.fieldName);
        if (c.title) {
            w.shortString("Title.Caption");
            w.text(*c.title);
        }
        if (c.width) {
            w.shortString("Width");
            w.integer(*c.width);
        }
        if (!c.visible) {
            w.shortString("Visible");
            w.byte(vaFalse);
        }
        w.byte(vaNull);
    }
    w.byte(vaNull); // the collection
    w.byte(vaNull); // the wrapper's settings
    w.byte(vaNull); // its (no) children
    return w.out;
}

// A Damaged thrown anywhere in the stream, including its premature end, ends in nullopt with the
// reason in *error when error is given; on success *error is left untouched.
std::optional<Layout> read(const QByteArray &bytes, QString *error)
{
    try {
        Reader r(bytes);
        if (r.bytes(4) != Signature)
            throw Damaged{QStringLiteral("不是列表格式文件")};
        // An optional prefix byte whose high four bits are all set carries flags ahead of the
        // class name.
        const quint8 first = r.peek();
        if ((first & 0xF0) == 0xF0) {
            r.byte();
            if (first & 0x02) // the child position that follows
                r.integer();
        }
        r.shortString(); // class
        r.shortString(); // name
        // Stays empty unless a Columns collection is met; with several, the last one wins. An
        // empty collection still gives an empty layout rather than an error.
        std::optional<Layout> layout;
        while (r.peek() != vaNull) {
            const QByteArray property = r.shortString();
            if (property != "Columns" || r.peek() != vaCollection) {
                r.skipValue();
                continue;
            }
            r.byte();
            Layout columns;
            for (;;) {
                // Starts from the defaults, so an item without Visible is visible and one without
                // FieldName has an empty field name.
                Column c;
                const bool more = r.collectionItem([&](const QByteArray &name) {
                    if (name == "FieldName")
                        c.fieldName = r.text();
                    else if (name == "Title.Caption")
                        c.title = r.text();
                    else if (name == "Width")
                        c.width = int(r.integer());
                    else if (name == "Visible")
                        c.visible = r.boolean();
                    else
                        r.skipValue();
                });
                if (!more)
                    break;
                columns << c;
            }
            layout = columns;
        }
        // The loop stopped on a vaNull, so this consumes it; the next byte must end the empty
        // child list, and bytes after that are ignored.
        r.byte(); // end of the settings
        if (r.byte() != vaNull)
            throw Damaged{QStringLiteral("列表格式文件含有不认识的内容")};
        if (!layout)
            throw Damaged{QStringLiteral("文件中没有列的定义")};
        return layout;
    } catch (const Damaged &d) {
        if (error)
            *error = d.why;
        return std::nullopt;
    }
}

bool save(const QString &path, const Layout &layout)
{
    // mkpath makes every missing folder on the way; its result is not checked, so a failure
    // surfaces as writeWhole failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return textfile::writeWhole(path, write(layout));
}

std::optional<Layout> load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开文件 %1").arg(path);
        return std::nullopt;
    }
    if (f.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("%1：文件太大，不是列表格式文件").arg(path);
        return std::nullopt;
    }
    // read() fills *error only on failure, so the path is prefixed only then, e.g. "path：reason".
    auto layout = read(f.readAll(), error);
    if (!layout && error)
        *error = QStringLiteral("%1：%2").arg(path, *error);
    return layout;
}

} // namespace gridlayout
