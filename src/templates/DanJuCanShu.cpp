/*
 * Implements the template record as one fixed byte array: every accessor reads or writes a
 * little-endian int32, a length-prefixed GBK string or a single byte in place in data_, at offsets
 * from the header's Offset enum. layoutOf maps each ItemGroup to its array bases, capacity and
 * count offset, so the group view and the named accessors share the same 1-based range checks.
 * Loading goes through Read_Danju_CanShu: a missing file gets Init_DanJu, a present one is read by
 * readDanJuCanShuFile and then clampToValidRanges, whose result sets the file name behind
 * outOfRangeNote. Save_DanJu_CanShu writes the bytes as they are.
 */
#include "templates/DanJuCanShu.h"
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
    int rectBase;
    int capacity;
    int fontBase;
    int nameBase;
    int countOffset;
};

// Font arrays hold 60 entries of 32 bytes for every group (Mima1Font to Mima2Font is 1920 bytes),
// while the Mima rect arrays hold 30 (Mima1Rect to Mima2Rect is 480 bytes of 16-byte rects). The
// return after the switch is reached only by a value outside the enum.
GroupLayout layoutOf(ItemGroup g)
{
    using R = DanJuCanShu;
    switch (g) {
    case ItemGroup::skr:
        return {R::OffSkrRect, R::ItemCapacity, R::OffSkrFont, R::OffSkrName, R::OffSkrCount};
    case ItemGroup::hkr:
        return {R::OffHkrRect, R::ItemCapacity, R::OffHkrFont, R::OffHkrName, R::OffHkrCount};
    case ItemGroup::XiaoXie1:
        return {R::OffXiaoXie1Rect, R::ItemCapacity, R::OffXiaoXie1Font, -1, R::OffXiaoXie1Count};
    case ItemGroup::XiaoXie2:
        return {R::OffXiaoXie2Rect, R::ItemCapacity, R::OffXiaoXie2Font, -1, R::OffXiaoXie2Count};
    case ItemGroup::Mima1:
        return {R::OffMima1Rect, R::MimaCapacity, R::OffMima1Font, -1, R::OffMima1Count};
    case ItemGroup::Mima2:
        return {R::OffMima2Rect, R::MimaCapacity, R::OffMima2Font, -1, R::OffMima2Count};
    case ItemGroup::DaXie:
        return {R::OffDaXieRect, R::ItemCapacity, R::OffDaXieFont, -1, R::OffDaXieCount};
    case ItemGroup::fb1:
        return {R::OffFb1Rect, R::ItemCapacity, R::OffFb1Font, R::OffFb1Name, R::OffFb1Count};
    case ItemGroup::fb2:
        return {R::OffFb2Rect, R::ItemCapacity, R::OffFb2Font, R::OffFb2Name, R::OffFb2Count};
    case ItemGroup::fb1_XiaoXie:
        return {R::OffFb1XiaoXieRect, R::ItemCapacity, R::OffFb1XiaoXieFont, -1, R::OffFb1XiaoXieCount};
    case ItemGroup::fb2_XiaoXie:
        return {R::OffFb2XiaoXieRect, R::ItemCapacity, R::OffFb2XiaoXieFont, -1, R::OffFb2XiaoXieCount};
    }
    return {R::OffSkrRect, R::ItemCapacity, R::OffSkrFont, R::OffSkrName, R::OffSkrCount};
}

// Arrays are 1-based: with capacity 60, k = 0 and k = 61 are both refused.
bool inRange(int k, int capacity) { return k >= 1 && k <= capacity; }

// n × 3.78 / 10 pixels for n tenths of a millimetre, rounded to the nearest
// integer with halves to the even neighbour; done in integers so that a half
// is recognised exactly.
qint64 tenthsToPixels(qint64 n)
{
    // Example: n = 5 gives 1890, q 1, rem 890, so 2 pixels. A half: n = 250 gives 94500, q 94
    // even, so 94; n = 750 gives 283500, q 283 odd, so 284.
    qint64 num = n * 378;
    qint64 q = num / 1000;
    qint64 rem = num % 1000;
    // Integer division truncates toward zero, so for negative n the remainder is negative; this
    // turns q into the floor and rem into 0..999 (n = -5: -1890 becomes q -2, rem 110, so -2).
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
    // The bytes are rewritten only when the value moves, so an in-range value keeps its exact
    // bytes.
    const qint32 v = qFromLittleEndian<qint32>(data.constData() + off);
    const qint32 c = std::clamp(v, lo, hi);
    if (c == v)
        return false;
    qToLittleEndian<qint32>(c, data.data() + off);
    return true;
}

// A size where 0 means "not set up": kept at 0, below it 0, else lo..hi.
bool clampSizeAt(QByteArray &data, int off, int lo, int hi)
{
    const qint32 v = qFromLittleEndian<qint32>(data.constData() + off);
    // Example with lo 100: -5 becomes 0 and counts as changed, 0 stays, 50 becomes 100.
    return v <= 0 ? clampAt(data, off, 0, 0) : clampAt(data, off, lo, hi);
}

} // namespace

// Every offset accessor assumes data_ is exactly RecordSize long; setBytes keeps that by refusing
// any other size.
DanJuCanShu::DanJuCanShu() : data_(RecordSize, '\0') {}

bool DanJuCanShu::setBytes(const QByteArray &bytes)
{
    if (bytes.size() != RecordSize)
        return false;
    data_ = bytes;
    return true;
}

int DanJuCanShu::int32(int off) const
{
    return qFromLittleEndian<qint32>(data_.constData() + off);
}

void DanJuCanShu::setInt32(int off, int v)
{
    qToLittleEndian<qint32>(v, data_.data() + off);
}

ItemRect DanJuCanShu::rectAt(int base, int capacity, int k) const
{
    if (!inRange(k, capacity))
        return {};
    // Example: hkr item 3 starts at 960 + 2 × 16 = 992, with Left, Top, Width and Height at +0,
    // +4, +8 and +12.
    int off = base + (k - 1) * RectSize;
    return {int32(off), int32(off + 4), int32(off + 8), int32(off + 12)};
}

void DanJuCanShu::setRectAt(int base, int capacity, int k, const ItemRect &r)
{
    if (!inRange(k, capacity))
        return;
    int off = base + (k - 1) * RectSize;
    setInt32(off, r.Left);
    setInt32(off + 4, r.Top);
    setInt32(off + 8, r.Width);
    setInt32(off + 12, r.Height);
}

// A short string is one length byte followed by up to capacity bytes of GBK text.
QString DanJuCanShu::shortString(int off, int capacity) const
{
    // A length byte beyond the capacity comes from a damaged file; read no
    // further than the field.
    int n = qMin(int(quint8(data_[off])), capacity);
    return gbk::decode(data_.mid(off + 1, n));
}

// encodeCut yields at most capacity bytes, so the length byte and the copy stay within the field's
// capacity + 1 bytes.
void DanJuCanShu::setShortString(int off, int capacity, const QString &s)
{
    QByteArray bytes = gbk::encodeCut(s, capacity);
    data_[off] = char(quint8(bytes.size()));
    // The bytes behind the text are left as they were.
    std::copy(bytes.cbegin(), bytes.cend(), data_.begin() + off + 1);
}

QString DanJuCanShu::nameAt(int base, int k) const
{
    if (!inRange(k, ItemCapacity))
        return {};
    // NameSize 31 is the length byte plus 30 text bytes; 60 names take 1860 bytes, the gap from
    // OffHkrSelectName to OffHkrName.
    return shortString(base + (k - 1) * NameSize, NameCapacity);
}

void DanJuCanShu::setNameAt(int base, int k, const QString &s)
{
    if (!inRange(k, ItemCapacity))
        return;
    setShortString(base + (k - 1) * NameSize, NameCapacity, s);
}

ItemFont DanJuCanShu::fontAt(int base, int k) const
{
    if (!inRange(k, ItemCapacity))
        return {};
    // A 32-byte font entry: the face name at +0 (length byte and 20 bytes), the size at +24; bytes
    // 21 to 23 and 28 to 31 of the entry are not touched here.
    int off = base + (k - 1) * FontSize;
    return {shortString(off, FontNameCapacity), int32(off + 24)};
}

void DanJuCanShu::setFontAt(int base, int k, const ItemFont &f)
{
    if (!inRange(k, ItemCapacity))
        return;
    int off = base + (k - 1) * FontSize;
    setShortString(off, FontNameCapacity, f.Name);
    setInt32(off + 24, f.Size);
}

// One byte per flag from OffPrintFlag: flag 92 is the last byte, 60236 + 92 = 60328 = RecordSize.
bool DanJuCanShu::Print_Flag(int i) const
{
    if (!inRange(i, PrintFlagCount))
        return false;
    // Any nonzero byte reads as set; the setter stores only 1 or 0.
    return data_[OffPrintFlag + i - 1] != 0;
}

void DanJuCanShu::set_Print_Flag(int i, bool on)
{
    if (!inRange(i, PrintFlagCount))
        return;
    data_[OffPrintFlag + i - 1] = on ? 1 : 0;
}

// Returned as stored; Read_Danju_CanShu has brought it into 0..capacity, a setter has not.
int DanJuCanShu::count(ItemGroup g) const { return int32(layoutOf(g).countOffset); }

void DanJuCanShu::setCount(ItemGroup g, int n) { setInt32(layoutOf(g).countOffset, n); }

int DanJuCanShu::capacity(ItemGroup g) { return layoutOf(g).capacity; }

bool DanJuCanShu::hasNames(ItemGroup g) { return layoutOf(g).nameBase >= 0; }

ItemRect DanJuCanShu::rect(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    return rectAt(l.rectBase, l.capacity, k);
}

void DanJuCanShu::setRect(ItemGroup g, int k, const ItemRect &r)
{
    GroupLayout l = layoutOf(g);
    setRectAt(l.rectBase, l.capacity, k, r);
}

ItemFont DanJuCanShu::font(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    // The group capacity limits k here, so Mima fonts reach only 1..30 through this view, whereas
    // Mima1_Font checks against ItemCapacity.
    if (!inRange(k, l.capacity))
        return {};
    return fontAt(l.fontBase, k);
}

void DanJuCanShu::setFont(ItemGroup g, int k, const ItemFont &f)
{
    GroupLayout l = layoutOf(g);
    if (!inRange(k, l.capacity))
        return;
    setFontAt(l.fontBase, k, f);
}

QString DanJuCanShu::name(ItemGroup g, int k) const
{
    GroupLayout l = layoutOf(g);
    return l.nameBase >= 0 ? nameAt(l.nameBase, k) : QString();
}

void DanJuCanShu::setName(ItemGroup g, int k, const QString &s)
{
    GroupLayout l = layoutOf(g);
    if (l.nameBase >= 0)
        setNameAt(l.nameBase, k, s);
}

ItemFont DanJuCanShu::shownFont(ItemGroup g, int k) const
{
    // The group capacity limits k first; the capital characters and attached digit boxes then
    // ignore k.
    if (!inRange(k, capacity(g)))
        return {};
    switch (g) {
    case ItemGroup::DaXie:
        return DaXie_Font(1);
    case ItemGroup::fb1_XiaoXie:
        return fb1_XiaoXie_Font(1);
    case ItemGroup::fb2_XiaoXie:
        return fb2_XiaoXie_Font(1);
    default:
        return font(g, k);
    }
}

ItemRect DanJuCanShu::placedRect(ItemGroup g, int k, int row) const
{
    if (!inRange(k, capacity(g)))
        return {};
    ItemRect r = rect(g, k);
    // These groups keep each item's own Left and Top but take Width and Height from item 1.
    if (g == ItemGroup::DaXie || g == ItemGroup::fb1_XiaoXie || g == ItemGroup::fb2_XiaoXie) {
        ItemRect first = rect(g, 1);
        r.Width = first.Width;
        r.Height = first.Height;
    }
    if (row > 1) {
        int space = 0;
        // For groups without rows space stays 0, so a row above 1 leaves Top as it is.
        if (g == ItemGroup::fb1 || g == ItemGroup::fb1_XiaoXie)
            space = fb1_RowSpace();
        else if (g == ItemGroup::fb2 || g == ItemGroup::fb2_XiaoXie)
            space = fb2_RowSpace();
        // Saturated, for a record set up in memory beyond the valid ranges:
        // a trillion tenths is already far beyond any int of pixels.
        constexpr qint64 Far = 1'000'000'000'000;
        // Example: fb1, row 3, RowSpace 100: 200 tenths give 75600, q 75, rem 600, so Top moves
        // down 76 pixels. The bound keeps n × 378 inside qint64.
        const qint64 tenths = std::clamp<qint64>(qint64(row - 1) * space, -Far, Far);
        const qint64 top = qint64(r.Top) + tenthsToPixels(tenths);
        r.Top = int(std::clamp<qint64>(top, INT_MIN, INT_MAX));
    }
    return r;
}

// After clamping fb*_Rows may be 0.
int DanJuCanShu::rows(ItemGroup g) const
{
    switch (g) {
    case ItemGroup::fb1:
    case ItemGroup::fb1_XiaoXie:
        return fb1_Rows();
    case ItemGroup::fb2:
    case ItemGroup::fb2_XiaoXie:
        return fb2_Rows();
    default:
        return 1;
    }
}

// Items 1..30 of skr use flags 1..30 and of hkr flags 31..60 (hkr item 5 is flag 35); items above
// 30 are always shown, and k below 1 reads false through Print_Flag.
bool DanJuCanShu::shown(ItemGroup g, int k) const
{
    switch (g) {
    case ItemGroup::skr:
        return k > 30 || Print_Flag(k);
    case ItemGroup::hkr:
        return k > 30 || Print_Flag(30 + k);
    case ItemGroup::XiaoXie1:
        return Print_Flag(61);
    case ItemGroup::XiaoXie2:
        return Print_Flag(62);
    default:
        return true;
    }
}

bool DanJuCanShu::clampToValidRanges()
{
    bool changed = false;
    // The clamp comes before || so it runs even once changed is already true; the other order
    // would skip every fix after the first change.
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
        // Each group's font loop covers all 60 entries, also for the Mima groups whose rect loop
        // stops at 30; the size int32 sits at +24 of each entry.
        for (int k = 1; k <= ItemCapacity; ++k)
            fixSize(l.fontBase + (k - 1) * FontSize + 24, 1, FontSizeMax);
        fix(l.countOffset, 0, l.capacity);
    }
    fix(OffSkrSelectCount, 0, ItemCapacity);
    fix(OffHkrSelectCount, 0, ItemCapacity);
    fix(OffFb1Rows, 0, RowsMax);
    fix(OffFb2Rows, 0, RowsMax);
    fix(OffFb1RowSpace, 0, RowSpaceMax);
    fix(OffFb2RowSpace, 0, RowSpaceMax);
    fix(OffLeftMargin, -MarginLimit, MarginLimit);
    fix(OffTopMargin, -MarginLimit, MarginLimit);
    // A paper size of 0 stays 0; 1..99 becomes 100 and anything above 3000 becomes 3000.
    fixSize(OffPaperWidth, PaperMin, PaperMax);
    fixSize(OffPaperHeight, PaperMin, PaperMax);
    return changed;
}

std::optional<QString> DanJuCanShu::outOfRangeNote() const
{
    if (outOfRangeFile_.isEmpty())
        return std::nullopt;
    return QStringLiteral("票据参数超出范围，已按有效范围读取：%1").arg(outOfRangeFile_);
}

// At most RecordSize bytes are read; a short read returns before setBytes, so record is unchanged,
// and setBytes cannot refuse the full-size bytes it receives.
std::optional<QString> readDanJuCanShuFile(const QString &path, DanJuCanShu &record)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("票据参数文件无法打开：%1（%2）").arg(path, f.errorString());
    QByteArray bytes = f.read(DanJuCanShu::RecordSize);
    if (bytes.size() != DanJuCanShu::RecordSize)
        return QStringLiteral("票据参数文件不完整：%1（%2 字节，应为 %3 字节）")
            .arg(path)
            .arg(bytes.size())
            .arg(DanJuCanShu::RecordSize);
    record.setBytes(bytes);
    return std::nullopt;
}

// A missing file resets only the counts and clears the note; a refused file returns before
// outOfRangeFile_ is touched.
std::optional<QString> Read_Danju_CanShu(const QString &path, DanJuCanShu &record)
{
    if (!QFileInfo::exists(path)) {
        Init_DanJu(record);
        record.outOfRangeFile_.clear();
        return std::nullopt;
    }
    if (auto error = readDanJuCanShuFile(path, record))
        return error;
    // Clamping changes only the copy in memory; the file on disk keeps its values.
    record.outOfRangeFile_ = record.clampToValidRanges() ? path : QString();
    return std::nullopt;
}

std::optional<QString> Save_DanJu_CanShu(const QString &path, const DanJuCanShu &record)
{
    QString folder = QFileInfo(path).absolutePath();
    // QDir::mkdir creates a single level, so a missing parent of the bank folder makes this fail.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return QStringLiteral("无法建立票据文件夹：%1").arg(folder);
    if (!textfile::writeWhole(path, record.bytes()))
        return QStringLiteral("票据参数文件无法写入：%1").arg(path);
    return std::nullopt;
}

// Sets all 13 counts (11 groups plus the two pick-set counts) to 0; rects, names and fonts keep
// their bytes, so raising a count later brings the old entries back.
void Init_DanJu(DanJuCanShu &record)
{
    record.set_hkr_Select_Count(0);
    record.set_skr_Select_Count(0);
    record.set_skr_Count(0);
    record.set_hkr_Count(0);
    record.set_XiaoXie1_Count(0);
    record.set_XiaoXie2_Count(0);
    record.set_DaXie_Count(0);
    record.set_Mima1_Count(0);
    record.set_Mima2_Count(0);
    record.set_fb1_Count(0);
    record.set_fb2_Count(0);
    record.set_fb1_XiaoXie_Count(0);
    record.set_fb2_XiaoXie_Count(0);
}
