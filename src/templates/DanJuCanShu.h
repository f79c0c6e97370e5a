#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Position and size of one item over the bill picture, in screen pixels at
// 3.78 pixels per millimetre. Left and Top may be negative.
struct ItemRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const ItemRect &) const = default;
};

// An item's font: face name (at most 20 GBK bytes) and size in points.
struct ItemFont {
    QString Name;
    int Size = 0;
    bool operator==(const ItemFont &) const = default;
};

// The item groups of a template. Every group has rects and fonts and a count;
// payee, remitter and the attached groups also have names.
enum class ItemGroup {
    skr,          // payee items
    hkr,          // remitter items
    XiaoXie1,     // amount digit boxes ①
    XiaoXie2,     // amount digit boxes ②
    Mima1,        // password group 1
    Mima2,        // password group 2
    DaXie,        // capital-amount characters
    fb1,          // attached group 1 items (first row)
    fb2,          // attached group 2 items (first row)
    fb1_XiaoXie,  // attached group 1 digit boxes (first row)
    fb2_XiaoXie,  // attached group 2 digit boxes (first row)
};

inline constexpr std::array<ItemGroup, 11> AllItemGroups = {
    ItemGroup::skr,  ItemGroup::hkr,  ItemGroup::XiaoXie1,    ItemGroup::XiaoXie2,
    ItemGroup::Mima1, ItemGroup::Mima2, ItemGroup::DaXie,     ItemGroup::fb1,
    ItemGroup::fb2,  ItemGroup::fb1_XiaoXie, ItemGroup::fb2_XiaoXie,
};

// The parameter record of one bill template: exactly 60328 bytes, kept as they
// are in the .dat file. Every field is read and written in place, so reserved
// ranges and the unused bytes behind short strings survive a read-modify-write.
// Arrays are 1-based; an index outside an array reads as empty and a write to
// it is ignored, so no setter can reach a neighbouring field.
class DanJuCanShu {
public:
    static constexpr int RecordSize = 60328;
    static constexpr int ItemCapacity = 60;
    static constexpr int MimaCapacity = 30;
    static constexpr int NameCapacity = 30;     // GBK bytes of an ItemName
    static constexpr int FontNameCapacity = 20; // GBK bytes of a font name
    static constexpr int PrintFlagCount = 92;

    DanJuCanShu(); // all bytes 0, as at the first load of a run

    const QByteArray &bytes() const { return data_; }
    // Replaces the whole record; refused (false, record unchanged) unless
    // bytes holds exactly RecordSize bytes.
    bool setBytes(const QByteArray &bytes);

    // --- rects ---
    ItemRect hkr_Rect(int k) const { return rectAt(OffHkrRect, ItemCapacity, k); }
    void set_hkr_Rect(int k, const ItemRect &r) { setRectAt(OffHkrRect, ItemCapacity, k, r); }
    ItemRect Mima1_Rect(int k) const { return rectAt(OffMima1Rect, MimaCapacity, k); }
    void set_Mima1_Rect(int k, const ItemRect &r) { setRectAt(OffMima1Rect, MimaCapacity, k, r); }
    ItemRect Mima2_Rect(int k) const { return rectAt(OffMima2Rect, MimaCapacity, k); }
    void set_Mima2_Rect(int k, const ItemRect &r) { setRectAt(OffMima2Rect, MimaCapacity, k, r); }
    ItemRect XiaoXie1_Rect(int k) const { return rectAt(OffXiaoXie1Rect, ItemCapacity, k); }
    void set_XiaoXie1_Rect(int k, const ItemRect &r) { setRectAt(OffXiaoXie1Rect, ItemCapacity, k, r); }
    ItemRect XiaoXie2_Rect(int k) const { return rectAt(OffXiaoXie2Rect, ItemCapacity, k); }
    void set_XiaoXie2_Rect(int k, const ItemRect &r) { setRectAt(OffXiaoXie2Rect, ItemCapacity, k, r); }
    ItemRect DaXie_Rect(int k) const { return rectAt(OffDaXieRect, ItemCapacity, k); }
    void set_DaXie_Rect(int k, const ItemRect &r) { setRectAt(OffDaXieRect, ItemCapacity, k, r); }
    ItemRect skr_Rect(int k) const { return rectAt(OffSkrRect, ItemCapacity, k); }
    void set_skr_Rect(int k, const ItemRect &r) { setRectAt(OffSkrRect, ItemCapacity, k, r); }
    ItemRect fb1_Rect(int k) const { return rectAt(OffFb1Rect, ItemCapacity, k); }
    void set_fb1_Rect(int k, const ItemRect &r) { setRectAt(OffFb1Rect, ItemCapacity, k, r); }
    ItemRect fb2_Rect(int k) const { return rectAt(OffFb2Rect, ItemCapacity, k); }
    void set_fb2_Rect(int k, const ItemRect &r) { setRectAt(OffFb2Rect, ItemCapacity, k, r); }
    ItemRect fb1_XiaoXie_Rect(int k) const { return rectAt(OffFb1XiaoXieRect, ItemCapacity, k); }
    void set_fb1_XiaoXie_Rect(int k, const ItemRect &r) { setRectAt(OffFb1XiaoXieRect, ItemCapacity, k, r); }
    ItemRect fb2_XiaoXie_Rect(int k) const { return rectAt(OffFb2XiaoXieRect, ItemCapacity, k); }
    void set_fb2_XiaoXie_Rect(int k, const ItemRect &r) { setRectAt(OffFb2XiaoXieRect, ItemCapacity, k, r); }

    // --- counts ---
    int hkr_Select_Count() const { return int32(OffHkrSelectCount); }
    void set_hkr_Select_Count(int v) { setInt32(OffHkrSelectCount, v); }
    int hkr_Count() const { return int32(OffHkrCount); }
    void set_hkr_Count(int v) { setInt32(OffHkrCount, v); }
    int XiaoXie1_Count() const { return int32(OffXiaoXie1Count); }
    void set_XiaoXie1_Count(int v) { setInt32(OffXiaoXie1Count, v); }
    int XiaoXie2_Count() const { return int32(OffXiaoXie2Count); }
    void set_XiaoXie2_Count(int v) { setInt32(OffXiaoXie2Count, v); }
    int DaXie_Count() const { return int32(OffDaXieCount); }
    void set_DaXie_Count(int v) { setInt32(OffDaXieCount, v); }
    int skr_Select_Count() const { return int32(OffSkrSelectCount); }
    void set_skr_Select_Count(int v) { setInt32(OffSkrSelectCount, v); }
    int skr_Count() const { return int32(OffSkrCount); }
    void set_skr_Count(int v) { setInt32(OffSkrCount, v); }
    int Mima1_Count() const { return int32(OffMima1Count); }
    void set_Mima1_Count(int v) { setInt32(OffMima1Count, v); }
    int Mima2_Count() const { return int32(OffMima2Count); }
    void set_Mima2_Count(int v) { setInt32(OffMima2Count, v); }
    int fb1_Count() const { return int32(OffFb1Count); }
    void set_fb1_Count(int v) { setInt32(OffFb1Count, v); }
    int fb2_Count() const { return int32(OffFb2Count); }
    void set_fb2_Count(int v) { setInt32(OffFb2Count, v); }
    int fb1_XiaoXie_Count() const { return int32(OffFb1XiaoXieCount); }
    void set_fb1_XiaoXie_Count(int v) { setInt32(OffFb1XiaoXieCount, v); }
    int fb2_XiaoXie_Count() const { return int32(OffFb2XiaoXieCount); }
    void set_fb2_XiaoXie_Count(int v) { setInt32(OffFb2XiaoXieCount, v); }
    int fb1_Rows() const { return int32(OffFb1Rows); }
    void set_fb1_Rows(int v) { setInt32(OffFb1Rows, v); }
    int fb2_Rows() const { return int32(OffFb2Rows); }
    void set_fb2_Rows(int v) { setInt32(OffFb2Rows, v); }
    int fb1_RowSpace() const { return int32(OffFb1RowSpace); }
    void set_fb1_RowSpace(int v) { setInt32(OffFb1RowSpace, v); }
    int fb2_RowSpace() const { return int32(OffFb2RowSpace); }
    void set_fb2_RowSpace(int v) { setInt32(OffFb2RowSpace, v); }

    // --- names (GBK, at most 30 bytes; longer text is cut between characters) ---
    QString hkr_Select_Name(int k) const { return nameAt(OffHkrSelectName, k); }
    void set_hkr_Select_Name(int k, const QString &s) { setNameAt(OffHkrSelectName, k, s); }
    QString hkr_Name(int k) const { return nameAt(OffHkrName, k); }
    void set_hkr_Name(int k, const QString &s) { setNameAt(OffHkrName, k, s); }
    QString skr_Select_Name(int k) const { return nameAt(OffSkrSelectName, k); }
    void set_skr_Select_Name(int k, const QString &s) { setNameAt(OffSkrSelectName, k, s); }
    QString skr_Name(int k) const { return nameAt(OffSkrName, k); }
    void set_skr_Name(int k, const QString &s) { setNameAt(OffSkrName, k, s); }
    QString fb1_Name(int k) const { return nameAt(OffFb1Name, k); }
    void set_fb1_Name(int k, const QString &s) { setNameAt(OffFb1Name, k, s); }
    QString fb2_Name(int k) const { return nameAt(OffFb2Name, k); }
    void set_fb2_Name(int k, const QString &s) { setNameAt(OffFb2Name, k, s); }

    // --- fonts ---
    ItemFont hkr_Font(int k) const { return fontAt(OffHkrFont, k); }
    void set_hkr_Font(int k, const ItemFont &f) { setFontAt(OffHkrFont, k, f); }
    ItemFont XiaoXie1_Font(int k) const { return fontAt(OffXiaoXie1Font, k); }
    void set_XiaoXie1_Font(int k, const ItemFont &f) { setFontAt(OffXiaoXie1Font, k, f); }
    ItemFont Mima1_Font(int k) const { return fontAt(OffMima1Font, k); }
    void set_Mima1_Font(int k, const ItemFont &f) { setFontAt(OffMima1Font, k, f); }
    ItemFont Mima2_Font(int k) const { return fontAt(OffMima2Font, k); }
    void set_Mima2_Font(int k, const ItemFont &f) { setFontAt(OffMima2Font, k, f); }
    ItemFont XiaoXie2_Font(int k) const { return fontAt(OffXiaoXie2Font, k); }
    void set_XiaoXie2_Font(int k, const ItemFont &f) { setFontAt(OffXiaoXie2Font, k, f); }
    ItemFont DaXie_Font(int k) const { return fontAt(OffDaXieFont, k); }
    void set_DaXie_Font(int k, const ItemFont &f) { setFontAt(OffDaXieFont, k, f); }
    ItemFont skr_Font(int k) const { return fontAt(OffSkrFont, k); }
    void set_skr_Font(int k, const ItemFont &f) { setFontAt(OffSkrFont, k, f); }
    ItemFont fb1_Font(int k) const { return fontAt(OffFb1Font, k); }
    void set_fb1_Font(int k, const ItemFont &f) { setFontAt(OffFb1Font, k, f); }
    ItemFont fb2_Font(int k) const { return fontAt(OffFb2Font, k); }
    void set_fb2_Font(int k, const ItemFont &f) { setFontAt(OffFb2Font, k, f); }
    ItemFont fb1_XiaoXie_Font(int k) const { return fontAt(OffFb1XiaoXieFont, k); }
    void set_fb1_XiaoXie_Font(int k, const ItemFont &f) { setFontAt(OffFb1XiaoXieFont, k, f); }
    ItemFont fb2_XiaoXie_Font(int k) const { return fontAt(OffFb2XiaoXieFont, k); }
    void set_fb2_XiaoXie_Font(int k, const ItemFont &f) { setFontAt(OffFb2XiaoXieFont, k, f); }

    // --- paper, margins, switches ---
    int Paper_Width() const { return int32(OffPaperWidth); }     // tenths of a mm
    void set_Paper_Width(int v) { setInt32(OffPaperWidth, v); }
    int Paper_Height() const { return int32(OffPaperHeight); }   // tenths of a mm
    void set_Paper_Height(int v) { setInt32(OffPaperHeight, v); }
    // Feed direction: 1 is horizontal (水平), any other value vertical (垂直).
    int JinZhi_Fangxiang() const { return quint8(data_[OffJinZhiFangxiang]); }
    void set_JinZhi_Fangxiang(int v) { data_[OffJinZhiFangxiang] = char(quint8(v)); }
    bool feedHorizontal() const { return JinZhi_Fangxiang() == 1; }
    int Left_Margin() const { return int32(OffLeftMargin); }     // tenths of a mm
    void set_Left_Margin(int v) { setInt32(OffLeftMargin, v); }
    int Top_Margin() const { return int32(OffTopMargin); }       // tenths of a mm
    void set_Top_Margin(int v) { setInt32(OffTopMargin, v); }
    bool Auto_SetPrinter() const { return data_[OffAutoSetPrinter] != 0; }
    void set_Auto_SetPrinter(bool v) { data_[OffAutoSetPrinter] = v ? 1 : 0; }
    bool fb2_Same_Order() const { return data_[OffFb2SameOrder] != 0; }
    void set_fb2_Same_Order(bool v) { data_[OffFb2SameOrder] = v ? 1 : 0; }
    int BiZhong_Index() const { return int32(OffBiZhongIndex); }
    void set_BiZhong_Index(int v) { setInt32(OffBiZhongIndex, v); }
    // Entries 1..92; outside that range false, and writes are ignored.
    bool Print_Flag(int i) const;
    void set_Print_Flag(int i, bool on);

    // --- the group view ---
    // Items in the group (per row for the attached groups).
    int count(ItemGroup g) const;
    void setCount(ItemGroup g, int n);
    static int capacity(ItemGroup g);
    static bool hasNames(ItemGroup g);
    ItemRect rect(ItemGroup g, int k) const;
    void setRect(ItemGroup g, int k, const ItemRect &r);
    // Element k of the group's own font array.
    ItemFont font(ItemGroup g, int k) const;
    void setFont(ItemGroup g, int k, const ItemFont &f);
    // Empty for groups without names; writes to them are ignored.
    QString name(ItemGroup g, int k) const;
    void setName(ItemGroup g, int k, const QString &s);
    // The font item k is shown and printed in: the capital characters use
    // DaXie_Font[1], the attached digit boxes their own fb*_XiaoXie_Font[1]
    // (where the font dialog stores the font chosen for them).
    ItemFont shownFont(ItemGroup g, int k) const;
    // Where item k of row (from 1) lies: the capital characters and attached
    // digit boxes take their size from element 1, and row r of an attached
    // group is moved down by (r - 1) × RowSpace × 3.78 / 10 pixels.
    ItemRect placedRect(ItemGroup g, int k, int row = 1) const;
    // Rows of the group: fb*_Rows for the attached groups, 1 for the others.
    int rows(ItemGroup g) const;
    // Whether item k is printed and its editor visible.
    bool shown(ItemGroup g, int k) const;

    // --- the ranges a template is read in ---
    // Read_Danju_CanShu brings every value the canvas, the fillers and the
    // printer compute with into these ranges, so that no sum or product of
    // them overflows and nothing is placed off any page. They hold every value
    // the program itself stores: items dragged left of or above the picture,
    // the preview's margin corrections, and 0 for a font or paper size never
    // set up (the default font; no paper size).
    static constexpr int PlaceLimit = 10000;  // Left, Top: pixels, either way
    static constexpr int SizeLimit = 10000;   // Width, Height: 0 .. pixels
    static constexpr int FontSizeMax = 200;   // points, from 1; or 0
    static constexpr int PaperMin = 100;      // tenths of a mm; or 0
    static constexpr int PaperMax = 3000;
    static constexpr int MarginLimit = 3000;  // tenths of a mm, either way: the preview's A4 sheet
    static constexpr int RowSpaceMax = 3000;  // tenths of a mm, from 0
    static constexpr int RowsMax = 20;        // rows of an attached group, from 0
    // Counts run from 0 to the group's capacity; the pick-set counts to
    // ItemCapacity.

    // Brings every value into those ranges, changing only the bytes of the
    // values that were outside; returns whether there were any.
    bool clampToValidRanges();

    // After Read_Danju_CanShu read a file with values outside the ranges: the
    // note that tells the operator so, naming the file. Nothing otherwise.
    std::optional<QString> outOfRangeNote() const;

    // Byte offsets of the fields, as in the .dat file.
    enum Offset : int {
        OffRectReserved0 = 0,
        OffHkrRect = 960,
        OffMima1Rect = 1920,
        OffMima2Rect = 2400,
        OffXiaoXie1Rect = 2880,
        OffXiaoXie2Rect = 3840,
        OffDaXieRect = 4800,
        OffRectReserved7 = 5760,
        OffSkrRect = 6720,
        OffFb1Rect = 7680,
        OffFb2Rect = 8640,
        OffFb1XiaoXieRect = 9600,
        OffFb2XiaoXieRect = 10560,
        OffHkrSelectCount = 11520,
        OffHkrCount = 11524,
        OffXiaoXie1Count = 11528,
        OffXiaoXie2Count = 11532,
        OffDaXieCount = 11536,
        OffSkrSelectCount = 11540,
        OffSkrCount = 11544,
        OffMima1Count = 11548,
        OffMima2Count = 11552,
        OffFb1Count = 11556,
        OffFb2Count = 11560,
        OffFb1XiaoXieCount = 11564,
        OffFb2XiaoXieCount = 11568,
        OffFb1Rows = 11572,
        OffFb2Rows = 11576,
        OffFb1RowSpace = 11580,
        OffFb2RowSpace = 11584,
        OffHkrSelectName = 11588,
        OffHkrName = 13448,
        OffNameReserved = 15308,
        OffSkrSelectName = 24608,
        OffSkrName = 26468,
        OffFb1Name = 28328,
        OffFb2Name = 30188,
        OffFontReserved0 = 32048,
        OffHkrFont = 33968,
        OffXiaoXie1Font = 35888,
        OffMima1Font = 37808,
        OffMima2Font = 39728,
        OffXiaoXie2Font = 41648,
        OffDaXieFont = 43568,
        OffFontReserved7 = 45488,
        OffSkrFont = 47408,
        OffFb1Font = 49328,
        OffFb2Font = 51248,
        OffFb1XiaoXieFont = 53168,
        OffFb2XiaoXieFont = 55088,
        OffPaperWidth = 57008,
        OffPaperHeight = 57012,
        OffJinZhiFangxiang = 57016,
        OffLeftMargin = 57024,
        OffTopMargin = 57028,
        OffAutoSetPrinter = 57079,
        OffFb2SameOrder = 57080,
        OffBiZhongIndex = 60156,
        OffPrintFlag = 60236,
    };
    static constexpr int RectSize = 16;
    static constexpr int NameSize = 31;
    static constexpr int FontSize = 32;

private:
    int int32(int off) const;
    void setInt32(int off, int v);
    ItemRect rectAt(int base, int capacity, int k) const;
    void setRectAt(int base, int capacity, int k, const ItemRect &r);
    QString nameAt(int base, int k) const;
    void setNameAt(int base, int k, const QString &s);
    ItemFont fontAt(int base, int k) const;
    void setFontAt(int base, int k, const ItemFont &f);
    QString shortString(int off, int capacity) const;
    void setShortString(int off, int capacity, const QString &s);

    QByteArray data_;
    // The file the last Read_Danju_CanShu found out of range; empty when it
    // was not, or when the record did not come from a file.
    QString outOfRangeFile_;

    friend std::optional<QString> Read_Danju_CanShu(const QString &path, DanJuCanShu &record);
};

// Reads a template record file over record, every byte as it is. A file that
// cannot be opened or is shorter than a record is refused: the error text is
// returned and record is left exactly as it was. A longer file gives its first
// 60328 bytes.
std::optional<QString> readDanJuCanShuFile(const QString &path, DanJuCanShu &record);

// Loads the record of a template: its file when there is one, otherwise the
// defaults of Init_DanJu over what record held. Returns the error text of a
// refused file (record unchanged). Values outside the valid ranges are read
// as the nearest valid ones (the file itself is left as it is) and noted in
// outOfRangeNote(), for the loader to tell the operator once.
std::optional<QString> Read_Danju_CanShu(const QString &path, DanJuCanShu &record);

// Writes the record whole: creates the bank folder (one level) when missing,
// then writes through a temporary file renamed over the old one, so a failed
// save leaves the old file intact. Returns the error text on failure.
std::optional<QString> Save_DanJu_CanShu(const QString &path, const DanJuCanShu &record);

// Defaults for a template without a file: no items in any group; every other
// field (paper, margins, rows, flags) keeps the value it had.
void Init_DanJu(DanJuCanShu &record);
