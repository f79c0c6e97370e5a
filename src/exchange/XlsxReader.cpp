/*
 * Reads an .xlsx workbook through XlsxPackage. The constructor follows the package's root
 * relationships to the workbook part, collects the sheet names with their parts, and then loads
 * the shared strings and the date kind of each cell style into members that sheet() uses later.
 * Each part is parsed by PartXml, which wraps QXmlStreamReader and throws WorkbookError on damage,
 * deep nesting, overlong text or a stream fault. sheet() streams one worksheet, places each cell
 * by its reference or by counting, and turns its value into text, a number, a date or an empty
 * cell from the cell's type and style.
 */
#include "exchange/XlsxReader.h"
#include "exchange/XlsxPackage.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace exchange {

namespace {

// The shared-string table may hold no more items than a sheet may hold cells.
constexpr qint64 kMaxSharedStrings = kMaxSheetCells;
// A worksheet nests its elements a few deep (sheetData, row, c, is, r, t);
// a part nesting deeper is damaged, and the XML reader would keep every
// element it entered.
constexpr int kMaxXmlDepth = 64;
// Longer than any cell holds, well short of what would fill the memory.
constexpr qsizetype kMaxTextChars = 1024 * 1024;
// Far more sheets, relationships and number formats than a workbook has.
constexpr qsizetype kMaxListed = 65536;

// Both messages name the file by its base name, as XlsxPackage's own messages do, so an error
// reads the same whichever layer raises it.
QString brokenText(const QString &path, const QString &part)
{
    return QStringLiteral("“%1”已损坏（%2），不能作为Excel工作簿读取").arg(QFileInfo(path).fileName(), part);
}

QString tooLargeText(const QString &path, const QString &part)
{
    return QStringLiteral("“%1”的%2太大，不能读入").arg(QFileInfo(path).fileName(), part);
}

} // namespace

// The XML of one part, token by token, with its nesting and texts bounded.
// A part read as a stream is never held whole.
class XlsxReader::PartXml {
public:
    // One constructor parses bytes already read; the other pulls through a Stream, which PartXml
    // then owns.
    PartXml(const QByteArray &bytes, const QString &path, const QString &part) : xml_(bytes), path_(path), part_(part)
    {
    }
    PartXml(std::unique_ptr<XlsxPackage::Stream> stream, const QString &path, const QString &part)
        : stream_(std::move(stream)), xml_(stream_.get()), path_(path), part_(part)
    {
    }

    bool atEnd() const { return xml_.atEnd(); }
    // depth_ counts open elements and is checked as each start tag arrives, so a part nesting past
    // kMaxXmlDepth throws before going any deeper.
    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxXmlDepth)
            throw WorkbookError(brokenText(path_, part_));
        if (token == QXmlStreamReader::EndElement)
            --depth_;
        // An Invalid token means the reader has stopped; check() throws with the stream's fault
        // when the stream cut the data, and otherwise with the damaged-part message.
        if (token == QXmlStreamReader::Invalid)
            check();
        return token;
    }
    QStringView name() const { return xml_.name(); }
    QXmlStreamAttributes attributes() const { return xml_.attributes(); }

    // After a start element: passes over the rest of it.
    void skipElement()
    {
        // open starts at 1 for the element already entered; each nested start adds one and each
        // end takes one away, so the loop stops at the matching end tag or at the end of input.
        for (int open = 1; open > 0 && !atEnd();) {
            const QXmlStreamReader::TokenType token = next();
            open += token == QXmlStreamReader::StartElement ? 1 : token == QXmlStreamReader::EndElement ? -1 : 0;
        }
    }
    // After a start element: the text in it and its children, to its end.
    QString elementText()
    {
        QString text;
        for (int open = 1; open > 0 && !atEnd();) {
            const QXmlStreamReader::TokenType token = next();
            open += token == QXmlStreamReader::StartElement ? 1 : token == QXmlStreamReader::EndElement ? -1 : 0;
            // Text inside nested children counts too, and EntityReference tokens bring their
            // replacement text; append applies the length limit to the sum.
            if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference)
                append(text, xml_.text());
        }
        return text;
    }
    void append(QString &text, QStringView more) const
    {
        // The check comes before appending, so text never passes kMaxTextChars: 1,048,000
        // characters plus 1,000 more throws.
        if (text.size() + more.size() > kMaxTextChars)
            throw WorkbookError(tooLargeText(path_, part_));
        text += more;
    }

    // Throws when the part is damaged or was cut at a limit.
    void check() const
    {
        // The stream fault is checked first, so a cut at a size limit is reported as that limit
        // and not as damage.
        if (stream_ && !stream_->fault().isEmpty())
            throw WorkbookError(stream_->fault());
        if (xml_.hasError())
            throw WorkbookError(brokenText(path_, part_));
    }
    const QString &path() const { return path_; }
    const QString &part() const { return part_; }

private:
    // stream_ is declared before xml_, so it exists when xml_ takes its pointer in the constructor
    // and is destroyed after xml_.
    std::unique_ptr<XlsxPackage::Stream> stream_;
    QXmlStreamReader xml_;
    QString path_;
    QString part_;
    int depth_ = 0;
};

namespace {

using PartXml = XlsxReader::PartXml;

// Text in the file may hold characters XML cannot carry, written as _xHHHH_.
QString unescapeXmlText(QString text)
{
    // Example: "a_x0009_b" has "_x" at 1, "0009" parses as hex, position 7 is '_', and the seven
    // characters become one tab. The search then goes on just past the inserted character.
    qsizetype at = text.indexOf(QLatin1String("_x"));
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const ushort code = text.mid(at + 2, 4).toUShort(&ok, 16);
        if (ok && text.at(at + 6) == QLatin1Char('_')) {
            text.replace(at, 7, QChar(code));
            at = text.indexOf(QLatin1String("_x"), at + 1);
        } else {
            at = text.indexOf(QLatin1String("_x"), at + 2);
        }
    }
    return text;
}

// The text of a string item (<si>, <is>) up to its end: its <t> or the <t> of
// its runs, leaving out the phonetic guides that ride along.
QString readRichText(PartXml &xml)
{
    // depth starts at 1 for the <si> or <is> already entered. A <t> is read whole by elementText
    // and an <rPh> is skipped whole, so neither changes depth; other elements, such as <r> and
    // <rPr>, are counted in and out.
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.next()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("t"))
                xml.append(text, xml.elementText());
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // The unescaping scan runs only when "_x" appears at all.
    return text.contains(QLatin1String("_x")) ? unescapeXmlText(text) : text;
}

// A relationship's id attribute, whatever prefix its namespace was given.
QStringView relationshipId(const QXmlStreamAttributes &attributes)
{
    // Matching the local name "id" with any non-empty namespace finds r:id however its prefix is
    // spelled, and passes over a plain id attribute.
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value();
    }
    return {};
}

struct Relationship {
    QString type;
    QString part;
};

// The relationships of a part, by id; their targets as part names.
QHash<QString, Relationship> readRelationships(XlsxPackage &package, const QString &path, const QString &owner)
{
    // Example: owner "xl/workbook.xml" gives folder "xl" and relsPart
    // "xl/_rels/workbook.xml.rels"; the empty owner gives "_rels/.rels", the package's root
    // relationships.
    const qsizetype slash = owner.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : owner.left(slash);
    const QString relsPart = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                             + owner.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> relationships;
    const std::optional<QByteArray> bytes = package.part(relsPart);
    // A part without relationships yields an empty table, and callers then fall back to the usual
    // part names.
    if (!bytes)
        return relationships;
    PartXml xml(*bytes, path, relsPart);
    while (!xml.atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        // The limit counts the ids kept, and a later duplicate Id replaces the earlier entry.
        if (relationships.size() >= kMaxListed)
            throw WorkbookError(tooLargeText(path, relsPart));
        const QXmlStreamAttributes a = xml.attributes();
        // External targets point outside the package, so they are never made into part names.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        relationships.insert(a.value(QLatin1String("Id")).toString(),
                             {a.value(QLatin1String("Type")).toString(),
                              xlsxPartName(folder, a.value(QLatin1String("Target")).toString())});
    }
    xml.check();
    return relationships;
}

// Matching only the end of the type URI accepts any namespace before it. When several
// relationships match, QHash iteration order picks one; when none match, the usual name is used.
QString partOfType(const QHash<QString, Relationship> &relationships, QLatin1String typeEnd, const QString &fallback)
{
    for (const Relationship &r : relationships) {
        if (r.type.endsWith(typeEnd))
            return r.part;
    }
    return fallback;
}

// Whether a number format shows a date, and a time with it. Quoted text,
// escaped characters and bracketed parts ([Red], [$-804]) say nothing; an
// elapsed-time format ([h]:mm) is a duration, not a moment.
enum class FormatKind { Number, Date, DateTime };

// Only the first section is examined. Example: "yyyy-mm-dd" gives Date, "hh:mm" gives DateTime,
// "[h]:mm" returns Number at the bracket, and 0 "days" gives Number because the quoted d is
// skipped.
FormatKind formatKind(QStringView code)
{
    bool date = false;
    bool time = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            const QStringView inside = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
            // A bracket starting with h, m or s is elapsed time, such as [h] or [mm], which makes
            // the whole format a number; other brackets such as [Red] are skipped to their closing
            // ']'.
            if (!inside.isEmpty() && QStringView(u"hms").contains(inside.at(0).toLower()))
                return FormatKind::Number;
            i = end < 0 ? code.size() : end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d') || c == QLatin1Char('m')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        }
    }
    // "mm:ss" alone is a time, its m minutes.
    if (time)
        return FormatKind::DateTime;
    return date ? FormatKind::Date : FormatKind::Number;
}

FormatKind builtInFormatKind(int id)
{
    // 14-17 dates, 18-21 times, 22 both, 45-47 minutes and seconds; 27-36 and
    // 50-58 are the dates and times of the Chinese editions.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57
        || id == 58)
        return FormatKind::Date;
    if ((id >= 18 && id <= 22) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return FormatKind::DateTime;
    // Any other id, including an unknown one with no numFmt of its own, counts as a plain number.
    return FormatKind::Number;
}

// "C7" as row 6, column 2; false for anything else.
bool parseCellRef(QStringView ref, qint64 &row, qint64 &column)
{
    // Up to three ASCII letters make the column in base 26, with A as 1: "AB12" gives 1*26+2 = 28,
    // so column 27 and row 11. The loop reads a fourth letter only so that i > 3 can reject it.
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && i < 4 && ref.at(i).isLetter() && ref.at(i).unicode() < 0x80) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        ++i;
    }
    // No letters, or letters with no digits after them, is no reference.
    if (i == 0 || i == ref.size() || i > 3)
        return false;
    qint64 r = 0;
    for (qsizetype j = i; j < ref.size(); ++j) {
        const char16_t d = ref.at(j).unicode();
        // r is checked before each new digit is added, so a long run of digits fails instead of
        // overflowing qint64.
        if (d < '0' || d > '9' || r > kMaxXlsxRows)
            return false;
        r = r * 10 + (d - '0');
    }
    // Row 0, as in "A0", is not a cell.
    if (r < 1)
        return false;
    // row and column are written only on success, so a failed parse leaves the caller's values
    // unchanged.
    row = r - 1;
    column = c - 1;
    return true;
}

} // namespace

// The workbook part, shared strings and styles are all read here, so damage in any of them fails
// at opening rather than inside sheet().
XlsxReader::XlsxReader(const QString &path) : path_(path), package_(std::make_unique<XlsxPackage>(path))
{
    readWorkbook();
}

XlsxReader::~XlsxReader() = default;

void XlsxReader::readWorkbook()
{
    const QHash<QString, Relationship> root = readRelationships(*package_, path_, QString());
    const QString workbookPart = partOfType(root, QLatin1String("/officeDocument"), QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> bytes = package_->part(workbookPart);
    // With no workbook part, a directory that does not read through means a cut or damaged zip;
    // one that does means a whole zip that is simply not a workbook.
    if (!bytes && !package_->directoryReads())
        throw WorkbookError(brokenText(path_, QStringLiteral("zip")));
    if (!bytes)
        throw WorkbookError(QStringLiteral("“%1”不是Excel工作簿").arg(QFileInfo(path_).fileName()));
    const QHash<QString, Relationship> relationships = readRelationships(*package_, path_, workbookPart);

    PartXml xml(*bytes, path_, workbookPart);
    while (!xml.atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            // dates_ is later passed to fromExcelSerial for every date-styled number; both "1" and
            // "true" are accepted.
            const QStringView date1904 = a.value(QLatin1String("date1904"));
            if (date1904 == QLatin1String("1") || date1904 == QLatin1String("true"))
                dates_ = DateSystem::From1904;
        } else if (xml.name() == QLatin1String("sheet")) {
            if (names_.size() >= kMaxListed)
                throw WorkbookError(tooLargeText(path_, workbookPart));
            // The sheet's r:id leads through the workbook's relationships to its part. names_ and
            // sheetParts_ always grow together, so an index means the same sheet in both.
            const auto found = relationships.constFind(relationshipId(a).toString());
            names_ << a.value(QLatin1String("name")).toString();
            // A sheet without its part reads as an empty one.
            sheetParts_ << (found == relationships.constEnd() ? QString() : found->part);
        }
    }
    xml.check();

    // Both parts are found by relationship type, with the usual name as fallback; a missing part
    // leaves its table empty.
    readSharedStrings(partOfType(relationships, QLatin1String("/sharedStrings"), QStringLiteral("xl/sharedStrings.xml")));
    readStyles(partOfType(relationships, QLatin1String("/styles"), QStringLiteral("xl/styles.xml")));
}

void XlsxReader::readSharedStrings(const QString &part)
{
    std::unique_ptr<XlsxPackage::Stream> stream = package_->stream(part);
    if (!stream)
        return;
    PartXml xml(std::move(stream), path_, part);
    while (!xml.atEnd()) {
        if (xml.next() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            if (qint64(sharedEnds_.size()) >= kMaxSharedStrings)
                throw WorkbookError(QStringLiteral("“%1”的文字太多，不能读入").arg(QFileInfo(path_).fileName()));
            // One text after another, no string of its own each: a table of
            // millions of empty items costs four bytes an item.
            sharedText_ += readRichText(xml);
            // Example: items "ab", "", "cde" leave sharedText_ "abcde" and sharedEnds_ 2, 2, 5.
            // Item i runs from the previous end (0 for the first) to its own end.
            sharedEnds_.push_back(quint32(sharedText_.size()));
        }
    }
    xml.check();
    // Both are kept for the reader's lifetime, so their spare growth capacity is given back.
    sharedText_.squeeze();
    sharedEnds_.shrink_to_fit();
}

void XlsxReader::readStyles(const QString &part)
{
    const std::optional<QByteArray> bytes = package_->part(part);
    if (!bytes)
        return;
    // custom maps a numFmt id to the kind of its format code; the xf entries then name an id that
    // is either custom or built-in.
    QHash<int, FormatKind> custom;
    PartXml xml(*bytes, path_, part);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.next();
        // inCellXfs confines xf handling to <cellXfs>: <cellStyleXfs> also holds xf elements, but
        // a cell's s attribute indexes those of cellXfs.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            if (custom.size() >= kMaxListed)
                throw WorkbookError(brokenText(path_, part));
            // The numFmts come before cellXfs in the styles part, so each custom id is known by
            // the time the xf entries are read. A duplicate id replaces the earlier one, and a
            // missing numFmtId reads as 0.
            custom.insert(a.value(QLatin1String("numFmtId")).toInt(), formatKind(a.value(QLatin1String("formatCode"))));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            if (styles_.size() >= 0x100000)
                throw WorkbookError(brokenText(path_, part));
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            const auto found = custom.constFind(id);
            const FormatKind kind = found != custom.constEnd() ? *found : builtInFormatKind(id);
            // Position is the style number: the n-th xf in cellXfs is the style a cell's s="n"
            // refers to.
            styles_.push_back(kind == FormatKind::Date       ? Shown::Date
                              : kind == FormatKind::DateTime ? Shown::DateTime
                                                             : Shown::Number);
        }
    }
    xml.check();
}

Sheet XlsxReader::sheet(int index)
{
    if (index < 0 || index >= names_.size())
        throw WorkbookError(QStringLiteral("工作簿中没有第%1个工作表").arg(index + 1));
    // A sheet without a part, or whose part the zip lacks, comes back as an empty grid under its
    // name.
    SheetGrid grid(kMaxXlsxRows, kMaxXlsxColumns);
    const QString part = sheetParts_.at(index);
    std::unique_ptr<XlsxPackage::Stream> stream = part.isEmpty() ? nullptr : package_->stream(part);
    if (!stream)
        return grid.take(names_.at(index));

    PartXml xml(std::move(stream), path_, part);
    // The shared texts the cells use, each made once and shared by its cells.
    QHash<quint32, QString> usedShared;
    qint64 row = -1;
    qint64 column = -1;
    while (!xml.atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 n = r.toLongLong(&ok);
            // A row without a valid r follows the previous one; column resets to -1 so that its
            // cells without r count from column 0.
            row = ok ? n - 1 : row + 1;
            column = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        // A cell without r takes the next column; one with r sets both row and column, and a bad
        // reference counts as a damaged part.
        if (ref.isEmpty()) {
            ++column;
        } else if (!parseCellRef(ref, row, column)) {
            throw WorkbookError(brokenText(path_, part));
        }
        const QStringView type = a.value(QLatin1String("t"));
        // A missing or malformed s reads as 0, the first cell style.
        const qsizetype style = a.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        QString inlineText;
        // Reads the cell's children up to its </c>. The last <v> wins, <is> gives inline text, and
        // anything else is skipped whole so its own elements are never taken for the cell's.
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.next();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.elementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readRichText(xml);
            } else {
                xml.skipElement(); // the formula and anything newer
            }
        }
        // If the inner loop stopped at the part's end instead of at </c>, this throws for the cut
        // or damaged part.
        xml.check();

        QVariant cell;
        // inlineStr takes its text even when there is no <is>, which gives an empty text.
        if (type == QLatin1String("inlineStr")) {
            cell = inlineText;
        } else if (!hasValue || type == QLatin1String("e")) {
            // no value, or an error value such as #DIV/0!
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 at = value.toLongLong(&ok);
            // An index outside the table makes the part damaged, not the cell empty.
            if (!ok || at < 0 || at >= qint64(sharedEnds_.size()))
                throw WorkbookError(brokenText(path_, part));
            auto used = usedShared.constFind(quint32(at));
            if (used == usedShared.constEnd()) {
                // Example with ends 2, 2, 5: index 2 starts at 2 and takes 5 - 2 = 3 characters.
                // Each index is cut out once per sheet and then reused.
                const qsizetype start = at == 0 ? 0 : sharedEnds_[size_t(at - 1)];
                used = usedShared.insert(quint32(at), sharedText_.mid(start, sharedEnds_[size_t(at)] - start));
            }
            cell = *used;
        } else if (type == QLatin1String("str")) {
            cell = unescapeXmlText(value);
        } else if (type == QLatin1String("b")) {
            // Booleans become the numbers 1 or 0; anything but "1" is false.
            cell = value.trimmed() == QLatin1String("1") ? 1.0 : 0.0;
        } else if (type == QLatin1String("d")) {
            // A "d" value with a 'T' is read as a date and time, otherwise as a date; a value Qt
            // cannot parse leaves an invalid QDate or QDateTime in the cell.
            cell = value.contains(QLatin1Char('T')) ? QVariant(QDateTime::fromString(value, Qt::ISODate))
                                                    : QVariant(QDate::fromString(value, Qt::ISODate));
        } else {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) {
                // A style index outside the table is treated as a plain number.
                const Shown shown =
                    style >= 0 && style < qsizetype(styles_.size()) ? styles_[size_t(style)] : Shown::Number;
                if (shown != Shown::Number)
                    cell = fromExcelSerial(number, shown == Shown::DateTime, dates_);
                if (!cell.isValid()) // a date style on a number no date can be
                    cell = number;
            } else {
                cell = value; // a number cell holding something else
            }
        }
        grid.set(row, column, std::move(cell));
    }
    // The final check catches a part cut or damaged after its last cell, which atEnd alone would
    // end silently.
    xml.check();
    return grid.take(names_.at(index));
}

} // namespace exchange
