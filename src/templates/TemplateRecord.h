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
    Payee,                      // payee items
    Remitter,                   // remitter items
    DigitBoxes1,                // amount digit boxes ①
    DigitBoxes2,                // amount digit boxes ②
    PasswordBoxes1,             // password group 1
    PasswordBoxes2,             // password group 2
    CapitalBoxes,               // capital-amount characters
    AttachedTable1,             // attached group 1 items (first row)
    AttachedTable2,             // attached group 2 items (first row)
    AttachedTable1DigitBoxes,   // attached group 1 digit boxes (first row)
    AttachedTable2DigitBoxes,   // attached group 2 digit boxes (first row)
};

inline constexpr std::array<ItemGroup, 11> AllItemGroups = {
    ItemGroup::Payee,          ItemGroup::Remitter,       ItemGroup::DigitBoxes1,
    ItemGroup::DigitBoxes2,    ItemGroup::PasswordBoxes1, ItemGroup::PasswordBoxes2,
    ItemGroup::CapitalBoxes,   ItemGroup::AttachedTable1, ItemGroup::AttachedTable2,
    ItemGroup::AttachedTable1DigitBoxes, ItemGroup::AttachedTable2DigitBoxes,
};

// The parameter record of one bill template: exactly 60328 bytes, kept as they
// are in the .dat file. Every field is read and written in place, so reserved
// ranges and the unused bytes behind short strings survive a read-modify-write.
// Arrays are 1-based; an index outside an array reads as empty and a write to
// it is ignored, so no setter can reach a neighbouring field.
class TemplateRecord {
public:
    static constexpr int RecordSize = 60328;
    static constexpr int ItemCapacity = 60;
    static constexpr int PasswordBoxCapacity = 30;
    static constexpr int NameCapacity = 30;     // GBK bytes of an ItemName
    static constexpr int FontNameCapacity = 20; // GBK bytes of a font name
    static constexpr int PrintFlagCount = 92;

    TemplateRecord(); // all bytes 0, as at the first load of a run

    const QByteArray &bytes() const { return data_; }
    // Replaces the whole record; refused (false, record unchanged) unless
    // bytes holds exactly RecordSize bytes.
    bool setBytes(const QByteArray &bytes);

    // --- rects ---
    ItemRect remitterRect(int k) const { return rectAt(OffRemitterRect, ItemCapacity, k); }
    void setRemitterRect(int k, const ItemRect &r) { setRectAt(OffRemitterRect, ItemCapacity, k, r); }
    ItemRect passwordBoxes1Rect(int k) const { return rectAt(OffPasswordBoxes1Rect, PasswordBoxCapacity, k); }
    void setPasswordBoxes1Rect(int k, const ItemRect &r)
    {
        setRectAt(OffPasswordBoxes1Rect, PasswordBoxCapacity, k, r);
    }
    ItemRect passwordBoxes2Rect(int k) const { return rectAt(OffPasswordBoxes2Rect, PasswordBoxCapacity, k); }
    void setPasswordBoxes2Rect(int k, const ItemRect &r)
    {
        setRectAt(OffPasswordBoxes2Rect, PasswordBoxCapacity, k, r);
    }
    ItemRect digitBoxes1Rect(int k) const { return rectAt(OffDigitBoxes1Rect, ItemCapacity, k); }
    void setDigitBoxes1Rect(int k, const ItemRect &r) { setRectAt(OffDigitBoxes1Rect, ItemCapacity, k, r); }
    ItemRect digitBoxes2Rect(int k) const { return rectAt(OffDigitBoxes2Rect, ItemCapacity, k); }
    void setDigitBoxes2Rect(int k, const ItemRect &r) { setRectAt(OffDigitBoxes2Rect, ItemCapacity, k, r); }
    ItemRect capitalBoxesRect(int k) const { return rectAt(OffCapitalBoxesRect, ItemCapacity, k); }
    void setCapitalBoxesRect(int k, const ItemRect &r) { setRectAt(OffCapitalBoxesRect, ItemCapacity, k, r); }
    ItemRect payeeRect(int k) const { return rectAt(OffPayeeRect, ItemCapacity, k); }
    void setPayeeRect(int k, const ItemRect &r) { setRectAt(OffPayeeRect, ItemCapacity, k, r); }
    ItemRect attachedTable1Rect(int k) const { return rectAt(OffAttachedTable1Rect, ItemCapacity, k); }
    void setAttachedTable1Rect(int k, const ItemRect &r) { setRectAt(OffAttachedTable1Rect, ItemCapacity, k, r); }
    ItemRect attachedTable2Rect(int k) const { return rectAt(OffAttachedTable2Rect, ItemCapacity, k); }
    void setAttachedTable2Rect(int k, const ItemRect &r) { setRectAt(OffAttachedTable2Rect, ItemCapacity, k, r); }
    ItemRect attachedTable1DigitBoxesRect(int k) const
    {
        return rectAt(OffAttachedTable1DigitBoxesRect, ItemCapacity, k);
    }
    void setAttachedTable1DigitBoxesRect(int k, const ItemRect &r)
    {
        setRectAt(OffAttachedTable1DigitBoxesRect, ItemCapacity, k, r);
    }
    ItemRect attachedTable2DigitBoxesRect(int k) const
    {
        return rectAt(OffAttachedTable2DigitBoxesRect, ItemCapacity, k);
    }
    void setAttachedTable2DigitBoxesRect(int k, const ItemRect &r)
    {
        setRectAt(OffAttachedTable2DigitBoxesRect, ItemCapacity, k, r);
    }

    // --- counts ---
    int remitterPickSetCount() const { return int32(OffRemitterPickSetCount); }
    void setRemitterPickSetCount(int v) { setInt32(OffRemitterPickSetCount, v); }
    int remitterCount() const { return int32(OffRemitterCount); }
    void setRemitterCount(int v) { setInt32(OffRemitterCount, v); }
    int digitBoxes1Count() const { return int32(OffDigitBoxes1Count); }
    void setDigitBoxes1Count(int v) { setInt32(OffDigitBoxes1Count, v); }
    int digitBoxes2Count() const { return int32(OffDigitBoxes2Count); }
    void setDigitBoxes2Count(int v) { setInt32(OffDigitBoxes2Count, v); }
    int capitalBoxesCount() const { return int32(OffCapitalBoxesCount); }
    void setCapitalBoxesCount(int v) { setInt32(OffCapitalBoxesCount, v); }
    int payeePickSetCount() const { return int32(OffPayeePickSetCount); }
    void setPayeePickSetCount(int v) { setInt32(OffPayeePickSetCount, v); }
    int payeeCount() const { return int32(OffPayeeCount); }
    void setPayeeCount(int v) { setInt32(OffPayeeCount, v); }
    int passwordBoxes1Count() const { return int32(OffPasswordBoxes1Count); }
    void setPasswordBoxes1Count(int v) { setInt32(OffPasswordBoxes1Count, v); }
    int passwordBoxes2Count() const { return int32(OffPasswordBoxes2Count); }
    void setPasswordBoxes2Count(int v) { setInt32(OffPasswordBoxes2Count, v); }
    int attachedTable1Count() const { return int32(OffAttachedTable1Count); }
    void setAttachedTable1Count(int v) { setInt32(OffAttachedTable1Count, v); }
    int attachedTable2Count() const { return int32(OffAttachedTable2Count); }
    void setAttachedTable2Count(int v) { setInt32(OffAttachedTable2Count, v); }
    int attachedTable1DigitBoxesCount() const { return int32(OffAttachedTable1DigitBoxesCount); }
    void setAttachedTable1DigitBoxesCount(int v) { setInt32(OffAttachedTable1DigitBoxesCount, v); }
    int attachedTable2DigitBoxesCount() const { return int32(OffAttachedTable2DigitBoxesCount); }
    void setAttachedTable2DigitBoxesCount(int v) { setInt32(OffAttachedTable2DigitBoxesCount, v); }
    int attachedTable1Rows() const { return int32(OffAttachedTable1Rows); }
    void setAttachedTable1Rows(int v) { setInt32(OffAttachedTable1Rows, v); }
    int attachedTable2Rows() const { return int32(OffAttachedTable2Rows); }
    void setAttachedTable2Rows(int v) { setInt32(OffAttachedTable2Rows, v); }
    int attachedTable1RowSpace() const { return int32(OffAttachedTable1RowSpace); }
    void setAttachedTable1RowSpace(int v) { setInt32(OffAttachedTable1RowSpace, v); }
    int attachedTable2RowSpace() const { return int32(OffAttachedTable2RowSpace); }
    void setAttachedTable2RowSpace(int v) { setInt32(OffAttachedTable2RowSpace, v); }

    // --- names (GBK, at most 30 bytes; longer text is cut between characters) ---
    QString remitterPickSetName(int k) const { return nameAt(OffRemitterPickSetName, k); }
    void setRemitterPickSetName(int k, const QString &s) { setNameAt(OffRemitterPickSetName, k, s); }
    QString remitterName(int k) const { return nameAt(OffRemitterName, k); }
    void setRemitterName(int k, const QString &s) { setNameAt(OffRemitterName, k, s); }
    QString payeePickSetName(int k) const { return nameAt(OffPayeePickSetName, k); }
    void setPayeePickSetName(int k, const QString &s) { setNameAt(OffPayeePickSetName, k, s); }
    QString payeeName(int k) const { return nameAt(OffPayeeName, k); }
    void setPayeeName(int k, const QString &s) { setNameAt(OffPayeeName, k, s); }
    QString attachedTable1Name(int k) const { return nameAt(OffAttachedTable1Name, k); }
    void setAttachedTable1Name(int k, const QString &s) { setNameAt(OffAttachedTable1Name, k, s); }
    QString attachedTable2Name(int k) const { return nameAt(OffAttachedTable2Name, k); }
    void setAttachedTable2Name(int k, const QString &s) { setNameAt(OffAttachedTable2Name, k, s); }

    // --- fonts ---
    ItemFont remitterFont(int k) const { return fontAt(OffRemitterFont, k); }
    void setRemitterFont(int k, const ItemFont &f) { setFontAt(OffRemitterFont, k, f); }
    ItemFont digitBoxes1Font(int k) const { return fontAt(OffDigitBoxes1Font, k); }
    void setDigitBoxes1Font(int k, const ItemFont &f) { setFontAt(OffDigitBoxes1Font, k, f); }
    ItemFont passwordBoxes1Font(int k) const { return fontAt(OffPasswordBoxes1Font, k); }
    void setPasswordBoxes1Font(int k, const ItemFont &f) { setFontAt(OffPasswordBoxes1Font, k, f); }
    ItemFont passwordBoxes2Font(int k) const { return fontAt(OffPasswordBoxes2Font, k); }
    void setPasswordBoxes2Font(int k, const ItemFont &f) { setFontAt(OffPasswordBoxes2Font, k, f); }
    ItemFont digitBoxes2Font(int k) const { return fontAt(OffDigitBoxes2Font, k); }
    void setDigitBoxes2Font(int k, const ItemFont &f) { setFontAt(OffDigitBoxes2Font, k, f); }
    ItemFont capitalBoxesFont(int k) const { return fontAt(OffCapitalBoxesFont, k); }
    void setCapitalBoxesFont(int k, const ItemFont &f) { setFontAt(OffCapitalBoxesFont, k, f); }
    ItemFont payeeFont(int k) const { return fontAt(OffPayeeFont, k); }
    void setPayeeFont(int k, const ItemFont &f) { setFontAt(OffPayeeFont, k, f); }
    ItemFont attachedTable1Font(int k) const { return fontAt(OffAttachedTable1Font, k); }
    void setAttachedTable1Font(int k, const ItemFont &f) { setFontAt(OffAttachedTable1Font, k, f); }
    ItemFont attachedTable2Font(int k) const { return fontAt(OffAttachedTable2Font, k); }
    void setAttachedTable2Font(int k, const ItemFont &f) { setFontAt(OffAttachedTable2Font, k, f); }
    ItemFont attachedTable1DigitBoxesFont(int k) const { return fontAt(OffAttachedTable1DigitBoxesFont, k); }
    void setAttachedTable1DigitBoxesFont(int k, const ItemFont &f) { setFontAt(OffAttachedTable1DigitBoxesFont, k, f); }
    ItemFont attachedTable2DigitBoxesFont(int k) const { return fontAt(OffAttachedTable2DigitBoxesFont, k); }
    void setAttachedTable2DigitBoxesFont(int k, const ItemFont &f) { setFontAt(OffAttachedTable2DigitBoxesFont, k, f); }

    // --- paper, margins, switches ---
    int paperWidth() const { return int32(OffPaperWidth); }     // tenths of a mm
    void setPaperWidth(int v) { setInt32(OffPaperWidth, v); }
    int paperHeight() const { return int32(OffPaperHeight); }   // tenths of a mm
    void setPaperHeight(int v) { setInt32(OffPaperHeight, v); }
    // Feed direction: 1 is horizontal (水平), any other value vertical (垂直).
    int feedDirection() const { return quint8(data_[OffFeedDirection]); }
    void setFeedDirection(int v) { data_[OffFeedDirection] = char(quint8(v)); }
    bool feedHorizontal() const { return feedDirection() == 1; }
    int leftMargin() const { return int32(OffLeftMargin); }     // tenths of a mm
    void setLeftMargin(int v) { setInt32(OffLeftMargin, v); }
    int topMargin() const { return int32(OffTopMargin); }       // tenths of a mm
    void setTopMargin(int v) { setInt32(OffTopMargin, v); }
    bool autoSetPrinter() const { return data_[OffAutoSetPrinter] != 0; }
    void setAutoSetPrinter(bool v) { data_[OffAutoSetPrinter] = v ? 1 : 0; }
    bool attachedTable2SameRows() const { return data_[OffAttachedTable2SameRows] != 0; }
    void setAttachedTable2SameRows(bool v) { data_[OffAttachedTable2SameRows] = v ? 1 : 0; }
    int currencySignIndex() const { return int32(OffCurrencySignIndex); }
    void setCurrencySignIndex(int v) { setInt32(OffCurrencySignIndex, v); }
    // Entries 1..92; outside that range false, and writes are ignored.
    bool printFlag(int i) const;
    void setPrintFlag(int i, bool on);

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
    // capitalBoxesFont[1], the attached digit boxes their own attachedTable*DigitBoxesFont[1]
    // (where the font dialog stores the font chosen for them).
    ItemFont shownFont(ItemGroup g, int k) const;
    // Where item k of row (from 1) lies: the capital characters and attached
    // digit boxes take their size from element 1, and row r of an attached
    // group is moved down by (r - 1) × RowSpace × 3.78 / 10 pixels.
    ItemRect placedRect(ItemGroup g, int k, int row = 1) const;
    // Rows of the group: attachedTable*Rows for the attached groups, 1 for the others.
    int rows(ItemGroup g) const;
    // Whether item k is printed and its editor visible.
    bool shown(ItemGroup g, int k) const;

    // --- the ranges a template is read in ---
    // loadTemplateRecord brings every value the canvas, the fillers and the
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

    // After loadTemplateRecord read a file with values outside the ranges: the
    // note that tells the operator so, naming the file. Nothing otherwise.
    std::optional<QString> outOfRangeNote() const;

    // Byte offsets of the fields, as in the .dat file.
    enum Offset : int {
        OffRectReserved0 = 0,
        OffRemitterRect = 960,
        OffPasswordBoxes1Rect = 1920,
        OffPasswordBoxes2Rect = 2400,
        OffDigitBoxes1Rect = 2880,
        OffDigitBoxes2Rect = 3840,
        OffCapitalBoxesRect = 4800,
        OffRectReserved7 = 5760,
        OffPayeeRect = 6720,
        OffAttachedTable1Rect = 7680,
        OffAttachedTable2Rect = 8640,
        OffAttachedTable1DigitBoxesRect = 9600,
        OffAttachedTable2DigitBoxesRect = 10560,
        OffRemitterPickSetCount = 11520,
        OffRemitterCount = 11524,
        OffDigitBoxes1Count = 11528,
        OffDigitBoxes2Count = 11532,
        OffCapitalBoxesCount = 11536,
        OffPayeePickSetCount = 11540,
        OffPayeeCount = 11544,
        OffPasswordBoxes1Count = 11548,
        OffPasswordBoxes2Count = 11552,
        OffAttachedTable1Count = 11556,
        OffAttachedTable2Count = 11560,
        OffAttachedTable1DigitBoxesCount = 11564,
        OffAttachedTable2DigitBoxesCount = 11568,
        OffAttachedTable1Rows = 11572,
        OffAttachedTable2Rows = 11576,
        OffAttachedTable1RowSpace = 11580,
        OffAttachedTable2RowSpace = 11584,
        OffRemitterPickSetName = 11588,
        OffRemitterName = 13448,
        OffNameReserved = 15308,
        OffPayeePickSetName = 24608,
        OffPayeeName = 26468,
        OffAttachedTable1Name = 28328,
        OffAttachedTable2Name = 30188,
        OffFontReserved0 = 32048,
        OffRemitterFont = 33968,
        OffDigitBoxes1Font = 35888,
        OffPasswordBoxes1Font = 37808,
        OffPasswordBoxes2Font = 39728,
        OffDigitBoxes2Font = 41648,
        OffCapitalBoxesFont = 43568,
        OffFontReserved7 = 45488,
        OffPayeeFont = 47408,
        OffAttachedTable1Font = 49328,
        OffAttachedTable2Font = 51248,
        OffAttachedTable1DigitBoxesFont = 53168,
        OffAttachedTable2DigitBoxesFont = 55088,
        OffPaperWidth = 57008,
        OffPaperHeight = 57012,
        OffFeedDirection = 57016,
        OffLeftMargin = 57024,
        OffTopMargin = 57028,
        OffAutoSetPrinter = 57079,
        OffAttachedTable2SameRows = 57080,
        OffCurrencySignIndex = 60156,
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
    // The file the last loadTemplateRecord found out of range; empty when it
    // was not, or when the record did not come from a file.
    QString outOfRangeFile_;

    friend std::optional<QString> loadTemplateRecord(const QString &path, TemplateRecord &record);
};

// Reads a template record file over record, every byte as it is. A file that
// cannot be opened or is shorter than a record is refused: the error text is
// returned and record is left exactly as it was. A longer file gives its first
// 60328 bytes.
std::optional<QString> readTemplateRecordFile(const QString &path, TemplateRecord &record);

// Loads the record of a template: its file when there is one, otherwise the
// defaults of clearItemCounts over what record held. Returns the error text of a
// refused file (record unchanged). Values outside the valid ranges are read
// as the nearest valid ones (the file itself is left as it is) and noted in
// outOfRangeNote(), for the loader to tell the operator once.
std::optional<QString> loadTemplateRecord(const QString &path, TemplateRecord &record);

// Writes the record whole: creates the bank folder (one level) when missing,
// then writes through a temporary file renamed over the old one, so a failed
// save leaves the old file intact. Returns the error text on failure.
std::optional<QString> saveTemplateRecord(const QString &path, const TemplateRecord &record);

// Defaults for a template without a file: no items in any group; every other
// field (paper, margins, rows, flags) keeps the value it had.
void clearItemCounts(TemplateRecord &record);
