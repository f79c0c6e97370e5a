/*
 * Gives typed access to a fixed-size byte record of a bill template: little-endian int32 values,
 * length-prefixed GBK strings and one-byte print flags at fixed offsets. layoutOf maps each
 * ItemGroup to its rectangle, font and optional name arrays and its count. The group accessors
 * turn a 1-based item number into an offset, and give empty values or do nothing outside the
 * group's capacity. Loading reads one record and clamps its numbers into valid ranges, remembering
 * the path when anything changed so outOfRangeNote can report it; saving makes the folder when
 * missing and writes the record's bytes.
 */
#include "templates/TemplateRecord.h"
#include "common/Gbk.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

// Where each group keeps its fields. A base of -1 means the group has no such
// array.
struct GroupLayout {
    // Fields are byte offsets into the record; capacity is how many entries the group's arrays
    // hold.
    int rectBase;
    int capacity;
    int fontBase;
    int nameBase;
    int countOffset;
};

GroupLayout layoutOf(ItemGroup g)
{
    using R = TemplateRecord;
    switch (g) {
    case ItemGroup::Payee:
        return {R::OffPayeeRect, R::ItemCapacity, R::OffPayeeFont, R::OffPayeeName, R::OffPayeeCount};
    case ItemGroup::Remitter:
        return {R::OffRemitterRect, R::ItemCapacity, R::OffRemitterFont, R::OffRemitterName, R::OffRemitterCount};
    case ItemGroup::DigitBoxes1:
        return {R::OffDigitBoxes1Rect, R::ItemCapacity, R::OffDigitBoxes1Font, -1, R::OffDigitBoxes1Count};
    case ItemGroup::DigitBoxes2:
        return {R::OffDigitBoxes2Rect, R::ItemCapacity, R::OffDigitBoxes2Font, -1, R::OffDigitBoxes2Count};
    case ItemGroup::PasswordBoxes1:
        return {
            R::OffPasswordBoxes1Rect, R::PasswordBoxCapacity, R::OffPasswordBoxes1Font, -1, R::OffPasswordBoxes1Count};
    case ItemGroup::PasswordBoxes2:
        return {
            R::OffPasswordBoxes2Rect, R::PasswordBoxCapacity, R::OffPasswordBoxes2Font, -1, R::OffPasswordBoxes2Count};
    case ItemGroup::CapitalBoxes:
        return {R::OffCapitalBoxesRect, R::ItemCapacity, R::OffCapitalBoxesFont, -1, R::OffCapitalBoxesCount};
    case ItemGroup::AttachedTable1:
        return {R::OffAttachedTable1Rect, R::ItemCapacity, R::OffAttachedTable1Font, R::OffAttachedTable1Name,
            R::OffAttachedTable1Count};
    case ItemGroup::AttachedTable2:
        return {R::OffAttachedTable2Rect, R::ItemCapacity, R::OffAttachedTable2Font, R::OffAttachedTable2Name,
            R::OffAttachedTable2Count};
    case ItemGroup::AttachedTable1DigitBoxes:
        return {R::OffAttachedTable1DigitBoxesRect, R::ItemCapacity, R::OffAttachedTable1DigitBoxesFont, -1,
            R::OffAttachedTable1DigitBoxesCount};
    case ItemGroup::AttachedTable2DigitBoxes:
        return {R::OffAttachedTable2DigitBoxesRect, R::ItemCapacity, R::OffAttachedTable2DigitBoxesFont, -1,
            R::OffAttachedTable2DigitBoxesCount};
    }
    // Reached only for a value that no case names; it falls back to the Payee layout.
    return {R::OffPayeeRect, R::ItemCapacity, R::OffPayeeFont, R::OffPayeeName, R::OffPayeeCount};
}

// Item numbers are 1-based: 0 and capacity + 1 are both outside.
bool inRange(int k, int capacity) { return k >= 1 && k <= capacity; }

// n × 3.78 / 10 pixels for n tenths of a millimetre, rounded to the nearest
// integer with halves to the even neighbour; done in integers so that a half
// is recognised exactly.
qint64 tenthsToPixels(qint64 n)
{
    // Example: n = 25 gives 9450, so q = 9, rem = 450 and the result is 9. n = 250 gives 94500, a
    // half with q = 94 even, so 94. n = 750 gives 283500, q = 283 odd, so 284.
    qint64 num = n * 378;
    qint64 q = num / 1000;
    qint64 rem = num % 1000;
    // Division truncates toward zero, so a negative remainder is moved into 0..999 with q one
    // lower: n = -25 gives -9450, q = -10, rem = 550, rounded up to -9.
    if (rem < 0) {
        rem += 1000;
        --q;
    }
    if (rem > 500 || (rem == 500 && (q % 2 != 0)))
        ++q;
    return q;
}

// Puts the int32 at off into lo..hi; tells whether it was outside.
bool clampAt(QByteArray &data, int off, int lo, int hi)
{
    const qint32 v = qFromLittleEndian<qint32>(data.constData() + off);
    const qint32 c = std::clamp(v, lo, hi);
    // Writes only when the value changes, so a record already in range keeps its bytes and reports
    // false.
    if (c == v)
        return false;
    qToLittleEndian<qint32>(c, data.data() + off);
    return true;
}

// A size where 0 means "not set up": kept at 0, below it 0, else lo..hi.
bool clampSizeAt(QByteArray &data, int off, int lo, int hi)
{
    const qint32 v = qFromLittleEndian<qint32>(data.constData() + off);
    // E.g. 0 stays 0 and reports no change, -5 becomes 0 and reports a change, and a positive
    // value is clamped to lo..hi.
    return v <= 0 ? clampAt(data, off, 0, 0) : clampAt(data, off, lo, hi);
}

} // namespace

// A new record is all zero bytes, so every count reads 0 and no item is placed.
TemplateRecord::TemplateRecord() : data_(RecordSize, '\0') {}

bool TemplateRecord::setBytes(const QByteArray &bytes)
{
    // A record of any other size is refused and the current bytes are kept.
    if (bytes.size() != RecordSize)
        return false;
    data_ = bytes;
    return true;
}

int TemplateRecord::int32(int off) const
{
    return qFromLittleEndian<qint32>(data_.constData() + off);
}

void TemplateRecord::setInt32(int off, int v)
{
    qToLittleEndian<qint32>(v, data_.data() + off);
}

ItemRect TemplateRecord::rectAt(int base, int capacity, int k) const
{
    if (!inRange(k, capacity))
        return {};
    // Entry k sits (k - 1) * RectSize past base and holds Left, Top, Width and Height in that
    // order; k = 3 starts two strides in.
    int off = base + (k - 1) * RectSize;
    return {int32(off), int32(off + 4), int32(off + 8), int32(off + 12)};
}

void TemplateRecord::setRectAt(int base, int capacity, int k, const ItemRect &r)
{
    if (!inRange(k, capacity))
        return;
    int off = base + (k - 1) * RectSize;
    setInt32(off, r.Left);
    setInt32(off + 4, r.Top);
    setInt32(off + 8, r.Width);
    setInt32(off + 12, r.Height);
}

QString TemplateRecord::shortString(int off, int capacity) const
{
    // A length byte beyond the capacity comes from a damaged file; read no
    // further than the field.
    int n = qMin(int(quint8(data_[off])), capacity);
    // The text follows the length byte, so a field spans up to capacity + 1 bytes.
    return gbk::decode(data_.mid(off + 1, n));
}

void TemplateRecord::setShortString(int off, int capacity, const QString &s)
{
    // The length byte is the encoded size, and the copy stays inside the field only while
    // encodeCut returns at most capacity bytes.
    QByteArray bytes = gbk::encodeCut(s, capacity);
    data_[off] = char(quint8(bytes.size()));
    // The bytes behind the text are left as they were.
    std::copy(bytes.cbegin(), bytes.cend(), data_.begin() + off + 1);
}

QString TemplateRecord::nameAt(int base, int k) const
{
    if (!inRange(k, ItemCapacity))
        return {};
    return shortString(base + (k - 1) * NameSize, NameCapacity);
}

void TemplateRecord::setNameAt(int base, int k, const QString &s)
{
    if (!inRange(k, ItemCapacity))
        return;
    setShortString(base + (k - 1) * NameSize, NameCapacity, s);
}

ItemFont TemplateRecord::fontAt(int base, int k) const
{
    if (!inRange(k, ItemCapacity))
        return {};
    int off = base + (k - 1) * FontSize;
    // A font entry is its name string followed by an int32 size 24 bytes from the entry's start.
    return {shortString(off, FontNameCapacity), int32(off + 24)};
}

void TemplateRecord::setFontAt(int base, int k, const ItemFont &f)
{
    if (!inRange(k, ItemCapacity))
        return;
    int off = base + (k - 1) * FontSize;
    setShortString(off, FontNameCapacity, f.Name);
    setInt32(off + 24, f.Size);
}

bool TemplateRecord::printFlag(int i) const
{
    if (!inRange(i, PrintFlagCount))
        return false;
    // Flags are 1-based bytes from OffPrintFlag; any non-zero byte reads as on, while setPrintFlag
    // writes only 0 or 1.
    return data_[OffPrintFlag + i - 1] != 0;
}

void TemplateRecord::setPrintFlag(int i, bool on)
{
    if (!inRange(i, PrintFlagCount))
        return;
    data_[OffPrintFlag + i - 1] = on ? 1 : 0;
}

// The count is returned as stored; clampToValidRanges is what keeps it within 0..capacity after a
// load.
int TemplateRecord::count(ItemGroup g) const { return int32(layoutOf(g).countOffset); }

void TemplateRecord::setCount(ItemGroup g, int n) { setInt32(layoutOf(g).countOffset, n); }

int TemplateRecord::capacity(ItemGroup g) { return layoutOf(g).capacity; }

bool TemplateRecord::hasNames(ItemGroup g) { return layoutOf(g).nameBase >= 0; }

ItemRect TemplateRecord::rect(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    return rectAt(l.rectBase, l.capacity, k);
}

void TemplateRecord::setRect(ItemGroup g, int k, const ItemRect &r)
{
    GroupLayout l = layoutOf(g);
    setRectAt(l.rectBase, l.capacity, k, r);
}

ItemFont TemplateRecord::font(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    if (!inRange(k, l.capacity))
        return {};
    return fontAt(l.fontBase, k);
}

void TemplateRecord::setFont(ItemGroup g, int k, const ItemFont &f)
{
    GroupLayout l = layoutOf(g);
    if (!inRange(k, l.capacity))
        return;
    setFontAt(l.fontBase, k, f);
}

QString TemplateRecord::name(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    // Groups without a name array give an empty string, and setName ignores them.
    return l.nameBase >= 0 ? nameAt(l.nameBase, k) : QString();
}

void TemplateRecord::setName(ItemGroup g, int k, const QString &s)
{
    GroupLayout l = layoutOf(g);
    if (l.nameBase >= 0)
        setNameAt(l.nameBase, k, s);
}

ItemFont TemplateRecord::shownFont(ItemGroup g, int k) const
{
    if (!inRange(k, capacity(g)))
        return {};
    // These three groups show every entry in the font of their first entry.
    switch (g) {
    case ItemGroup::CapitalBoxes:
        return capitalBoxesFont(1);
    case ItemGroup::AttachedTable1DigitBoxes:
        return attachedTable1DigitBoxesFont(1);
    case ItemGroup::AttachedTable2DigitBoxes:
        return attachedTable2DigitBoxesFont(1);
    default:
        return font(g, k);
    }
}

ItemRect TemplateRecord::placedRect(ItemGroup g, int k, int row) const
{
    if (!inRange(k, capacity(g)))
        return {};
    ItemRect r = rect(g, k);
    // Box groups also take width and height from their first entry, so each entry keeps only its
    // own position.
    if (g == ItemGroup::CapitalBoxes || g == ItemGroup::AttachedTable1DigitBoxes
        || g == ItemGroup::AttachedTable2DigitBoxes) {
        ItemRect first = rect(g, 1);
        r.Width = first.Width;
        r.Height = first.Height;
    }
    // Later rows of an attached table move down by the table's row space, in tenths of a
    // millimetre: row 3 with space 50 adds 100 tenths, 37.8 rounded to 38 pixels. Other groups
    // have space 0 and keep their Top.
    if (row > 1) {
        int space = 0;
        if (g == ItemGroup::AttachedTable1 || g == ItemGroup::AttachedTable1DigitBoxes)
            space = attachedTable1RowSpace();
        else if (g == ItemGroup::AttachedTable2 || g == ItemGroup::AttachedTable2DigitBoxes)
            space = attachedTable2RowSpace();
        // Saturated, for a record set up in memory beyond the valid ranges:
        // a trillion tenths is already far beyond any int of pixels.
        constexpr qint64 Far = 1'000'000'000'000;
        const qint64 tenths = std::clamp<qint64>(qint64(row - 1) * space, -Far, Far);
        const qint64 top = qint64(r.Top) + tenthsToPixels(tenths);
        r.Top = int(std::clamp<qint64>(top, INT_MIN, INT_MAX));
    }
    return r;
}

// Only the attached tables and their digit boxes repeat over rows; every other group is one row.
int TemplateRecord::rows(ItemGroup g) const
{
    switch (g) {
    case ItemGroup::AttachedTable1:
    case ItemGroup::AttachedTable1DigitBoxes:
        return attachedTable1Rows();
    case ItemGroup::AttachedTable2:
    case ItemGroup::AttachedTable2DigitBoxes:
        return attachedTable2Rows();
    default:
        return 1;
    }
}

bool TemplateRecord::shown(ItemGroup g, int k) const
{
    // Payee items 1..30 use flags 1..30 and remitter items 1..30 use flags 31..60, so remitter 5
    // reads flag 35; higher items are always shown, as are the groups not listed.
    switch (g) {
    case ItemGroup::Payee:
        return k > 30 || printFlag(k);
    case ItemGroup::Remitter:
        return k > 30 || printFlag(30 + k);
    case ItemGroup::DigitBoxes1:
        return printFlag(61);
    case ItemGroup::DigitBoxes2:
        return printFlag(62);
    default:
        return true;
    }
}

bool TemplateRecord::clampToValidRanges()
{
    bool changed = false;
    // clampAt is called before the OR, so every field is clamped even after something has already
    // changed.
    auto fix = [&](int off, int lo, int hi) { changed = clampAt(data_, off, lo, hi) || changed; };
    auto fixSize = [&](int off, int lo, int hi) { changed = clampSizeAt(data_, off, lo, hi) || changed; };

    for (ItemGroup g : AllItemGroups) {
        const GroupLayout l = layoutOf(g);
        // Every entry, not only those in use: a larger count brings them in.
        for (int k = 1; k <= l.capacity; ++k) {
            const int off = l.rectBase + (k - 1) * RectSize;
            fix(off, -PlaceLimit, PlaceLimit);
            fix(off + 4, -PlaceLimit, PlaceLimit);
            fix(off + 8, 0, SizeLimit);
            fix(off + 12, 0, SizeLimit);
        }
        // Font sizes follow the size rule, so an unset size of 0 stays 0.
        for (int k = 1; k <= ItemCapacity; ++k)
            fixSize(l.fontBase + (k - 1) * FontSize + 24, 1, FontSizeMax);
        // Keeps the count within the entries the group actually has.
        fix(l.countOffset, 0, l.capacity);
    }
    fix(OffPayeePickSetCount, 0, ItemCapacity);
    fix(OffRemitterPickSetCount, 0, ItemCapacity);
    fix(OffAttachedTable1Rows, 0, RowsMax);
    fix(OffAttachedTable2Rows, 0, RowsMax);
    fix(OffAttachedTable1RowSpace, 0, RowSpaceMax);
    fix(OffAttachedTable2RowSpace, 0, RowSpaceMax);
    fix(OffLeftMargin, -MarginLimit, MarginLimit);
    fix(OffTopMargin, -MarginLimit, MarginLimit);
    fixSize(OffPaperWidth, PaperMin, PaperMax);
    fixSize(OffPaperHeight, PaperMin, PaperMax);
    return changed;
}

std::optional<QString> TemplateRecord::outOfRangeNote() const
{
    // Empty unless the last load clamped something; a load that needed no clamping, or found no
    // file, clears it.
    if (outOfRangeFile_.isEmpty())
        return std::nullopt;
    return QStringLiteral("票据参数超出范围，已按有效范围读取：%1").arg(outOfRangeFile_);
}

std::optional<QString> readTemplateRecordFile(const QString &path, TemplateRecord &record)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("票据参数文件无法打开：%1（%2）").arg(path, f.errorString());
    // Reads at most one record; a longer file is accepted and its extra bytes are ignored.
    QByteArray bytes = f.read(TemplateRecord::RecordSize);
    if (bytes.size() != TemplateRecord::RecordSize)
        return QStringLiteral("票据参数文件不完整：%1（%2 字节，应为 %3 字节）")
            .arg(path)
            .arg(bytes.size())
            .arg(TemplateRecord::RecordSize);
    record.setBytes(bytes);
    return std::nullopt;
}

std::optional<QString> loadTemplateRecord(const QString &path, TemplateRecord &record)
{
    // A missing file is not an error: the counts are zeroed so no item is placed, the rest of the
    // record keeps what it held, and no out-of-range note remains.
    if (!QFileInfo::exists(path)) {
        clearItemCounts(record);
        record.outOfRangeFile_.clear();
        return std::nullopt;
    }
    // A failed read returns before setBytes, so the record and its note stay as they were.
    if (auto error = readTemplateRecordFile(path, record))
        return error;
    record.outOfRangeFile_ = record.clampToValidRanges() ? path : QString();
    return std::nullopt;
}

std::optional<QString> saveTemplateRecord(const QString &path, const TemplateRecord &record)
{
    QString folder = QFileInfo(path).absolutePath();
    // Only the last folder level is made; its parent must already exist.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return QStringLiteral("无法建立票据文件夹：%1").arg(folder);
    if (!textfile::writeWhole(path, record.bytes()))
        return QStringLiteral("票据参数文件无法写入：%1").arg(path);
    return std::nullopt;
}

// Sets each group's count and both pick-set counts to 0, leaving rectangles, fonts and names in
// place.
void clearItemCounts(TemplateRecord &record)
{
    record.setRemitterPickSetCount(0);
    record.setPayeePickSetCount(0);
    record.setPayeeCount(0);
    record.setRemitterCount(0);
    record.setDigitBoxes1Count(0);
    record.setDigitBoxes2Count(0);
    record.setCapitalBoxesCount(0);
    record.setPasswordBoxes1Count(0);
    record.setPasswordBoxes2Count(0);
    record.setAttachedTable1Count(0);
    record.setAttachedTable2Count(0);
    record.setAttachedTable1DigitBoxesCount(0);
    record.setAttachedTable2DigitBoxesCount(0);
}
