// .xlsx packages as other programs write them, made part by part.
#include "WorkbookTestFiles.h"
#include "exchange/Workbook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

using namespace exchange;

namespace {

using Parts = std::vector<std::pair<QByteArray, QByteArray>>;

// Default namespace of every worksheet, workbook, shared string and style part made here; the
// reader must match elements by this namespace.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the prefix of each relationship Type below, and as the namespace bound to the
// x: prefix in the workbook part, which makes x:id the relationship attribute.
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Each sheet claims A1:Z99 whatever its cells hold, yet the tests below expect nine columns and
// five rows, so the sheet's extent is taken from its cells and not from this element.
QByteArray worksheet(const QByteArray &sheetData)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" + kMain
           + "\"><dimension ref=\"A1:Z99\"/><sheetData>" + sheetData + "</sheetData></worksheet>";
}

// A package of the given sheets (name, sheet XML), shared strings and styles;
// the workbook part lives where the root relationships say.
Parts package(const std::vector<std::pair<QByteArray, QByteArray>> &sheets, const QByteArray &sharedStrings,
              const QByteArray &styles, const QByteArray &workbookPr = {})
{
    // sheetList collects the workbook's sheet elements and rels the workbook's own relationships,
    // built together so that each sheet's x:id names a relationship that exists.
    QByteArray sheetList;
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Parts parts;
    // Sheet i gets the 1-based number n, so the first sheet is rIdS1 and part s1.xml.
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        // x: rather than r: as the prefix, which must not matter.
        sheetList += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" x:id=\"rIdS" + n + "\"/>";
        // Odd-indexed sheets get an absolute target such as "/book/sheets/s2.xml", even ones a
        // relative "sheets/s1.xml" resolved against book/; both must resolve to the part pushed
        // just below.
        rels += "<Relationship Id=\"rIdS" + n + "\" Type=\"" + kRel + "/worksheet\" Target=\""
                + (i % 2 ? "/book/sheets/s" : "sheets/s") + n + ".xml\"/>";
        // Zip entry names carry no leading slash, unlike the absolute target above.
        parts.push_back({"book/sheets/s" + n + ".xml", sheets[i].second});
    }
    // The shared-string and style relationships are written even when their parts are left out
    // below, so a reader must tolerate a relationship to an absent part; the hyperlink has an
    // external target the reader has to pass over.
    rels += "<Relationship Id=\"rIdT\" Type=\"" + kRel + "/sharedStrings\" Target=\"strings.xml\"/>"
            + "<Relationship Id=\"rIdY\" Type=\"" + kRel + "/styles\" Target=\"look.xml\"/>"
            + "<Relationship Id=\"rIdX\" Type=\"" + kRel + "/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
            + "</Relationships>";
    // The root relationship names book/main.xml, so the workbook is found through it and not at a
    // fixed path.
    parts.push_back({"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" Type=\""
                                        + kRel + "/officeDocument\" Target=\"book/main.xml\"/></Relationships>"});
    // workbookPr goes before the sheet list; The1904DateSystemAndMissingOptionalParts passes
    // date1904 through it.
    parts.push_back({"book/main.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:x=\"" + kRel + "\">" + workbookPr
                                          + "<sheets>" + sheetList + "</sheets></workbook>"});
    parts.push_back({"book/_rels/main.xml.rels", rels});
    // An empty argument drops the part but keeps its relationship; see above.
    if (!sharedStrings.isEmpty())
        parts.push_back({"book/strings.xml", "<sst xmlns=\"" + kMain + "\">" + sharedStrings + "</sst>"});
    if (!styles.isEmpty())
        parts.push_back({"book/look.xml", "<styleSheet xmlns=\"" + kMain + "\">" + styles + "</styleSheet>"});
    return parts;
}

// Index 1 is rich text whose runs join with their preserved spaces while the phonetic rPh text is
// left out, giving "富 文本 ". In index 2, _x000D_ becomes a carriage return and _x005F_ escapes the
// underscore, so _x0041_ stays literal: "甲\r乙_x0041_".
const QByteArray kStrings = "<si><t>名称</t></si>"
                            "<si><r><rPr><b/></rPr><t>富</t></r><r><t xml:space=\"preserve\"> 文本 </t></r>"
                            "<rPh sb=\"0\" eb=\"1\"><t>フ</t></rPh><phoneticPr fontId=\"1\"/></si>"
                            "<si><t>甲_x000D_乙_x005F_x0041_</t></si>"
                            "<si><t>日期</t></si>";

// Style index → number format: 0 general, 1 a built-in date, 2 a custom
// Chinese date, 3 date and time, 4 an elapsed time (a number), 5 a money
// format with a bracketed locale, 6 a time alone, 7 a built-in Chinese date.
const QByteArray kStyles =
    "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;;@\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm:ss\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[$¥-804]#,##0.00;[Red]\\-[$¥-804]#,##0.00\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"h:mm;@\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"8\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"22\"/>"
    "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/><xf numFmtId=\"31\"/></cellXfs>";

class XlsxReading : public ::testing::Test {
protected:
    // Each call writes a new file, made1.xlsx, made2.xlsx and so on; count is shared with the
    // cut%1 files of CutOrCorruptedZipFilesAreRefused.
    QString make(const Parts &parts)
    {
        const QString path = dir.filePath(QStringLiteral("made%1.xlsx").arg(++count));
        writeZip(path, parts);
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

} // namespace

TEST_F(XlsxReading, CellsOfEveryKindAsExcelWritesThem)
{
    const QByteArray sheet1 = worksheet(
        "<row r=\"1\" spans=\"1:9\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>内联</t></is></c>"
        "<c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"F1\"><v>2024</v></c></row>"
        // Cells without references follow the one before; C2 is skipped.
        "<row r=\"2\"><c t=\"s\"><v>1</v></c><c><v>1234567.89</v></c><c r=\"D2\" s=\"1\"><v>46387</v></c>"
        "<c s=\"5\"><v>-0.1</v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#DIV/0!</v></c>"
        "<c t=\"str\"><f>A1&amp;\"x\"</f><v>名称x</v></c><c t=\"inlineStr\"><is><r><t>多</t></r><r><t>段</t></r></is></c></row>"
        // A row without its number is the next one; rows 4 and 5 are missing.
        "<row><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\" s=\"2\"><v>60</v></c><c r=\"C3\" s=\"3\"><v>61.75</v></c>"
        "<c r=\"D3\" s=\"4\"><v>1.5</v></c><c r=\"E3\" s=\"6\"><v>0.25</v></c><c r=\"F3\" s=\"7\"><v>1</v></c>"
        "<c r=\"G3\" s=\"1\"><v>not a number</v></c><c r=\"H3\" s=\"99\"><v>7</v></c><c r=\"I3\" t=\"d\"><v>2026-05-04</v></c></row>"
        "<row r=\"6\"><c r=\"B6\" s=\"1\"><v>-1</v></c><c r=\"I6\" t=\"d\"><v>2026-05-04T10:20:30</v></c></row>"
        // Empty rows at the end: no cells, cells without values, an empty text.
        "<row r=\"7\"/><row r=\"8\"><c r=\"A8\" s=\"1\"/><c r=\"B8\" t=\"inlineStr\"><is><t></t></is></c></row>");
    // The sheets use kStrings indexes 0 to 3 and kStyles indexes 1 to 7; H3 names style 99, which
    // kStyles does not have.
    const QString path = make(package({{"账户", sheet1}, {"空", worksheet("")}}, kStrings, kStyles));

    auto reader = WorkbookReader::open(path);
    EXPECT_EQ(reader->sheetNames(), (QStringList{QStringLiteral("账户"), QStringLiteral("空")}));
    const Sheet sheet = reader->sheet(0);
    // Headers come from row 1; an empty header cell becomes F plus its column number, as with B1
    // giving F2 and G1 to I1 giving F7 to F9. The number 2024 in F1 becomes the text "2024". Rows
    // 2 and 3 reach column I, so there are nine columns.
    EXPECT_EQ(sheet.columns, (QStringList{QStringLiteral("名称"), QStringLiteral("F2"), QStringLiteral("内联"),
                                          QStringLiteral("日期"), QStringLiteral("F5"), QStringLiteral("2024"),
                                          QStringLiteral("F7"), QStringLiteral("F8"), QStringLiteral("F9")}));
    const QVariant e;
    // D2 is 46387 under numFmt 14, so 2026-12-31; E2 keeps -0.1 under the money format; the
    // boolean in F2 becomes 1.0; the error in G2 is empty; H2 takes the formula's cached value.
    const Rows expected = {
        {QStringLiteral("富 文本 "), 1234567.89, e, QDate(2026, 12, 31), -0.1, 1.0, e, QStringLiteral("名称x"),
         QStringLiteral("多段")},
        // 60 is the 29 February 1900 Excel counts; 61.75 is 1 March 1900 18:00.
        {QStringLiteral("甲\r乙_x0041_"), QDate(1900, 2, 28), QDateTime(QDate(1900, 3, 1), QTime(18, 0)), 1.5,
         QDateTime(QDate(1899, 12, 30), QTime(6, 0)), QDate(1900, 1, 1), QStringLiteral("not a number"), 7.0,
         QDate(2026, 5, 4)},
        {e, e, e, e, e, e, e, e, e},
        {e, e, e, e, e, e, e, e, e},
        // A date style on a number no date can be leaves the number.
        {e, -1.0, e, e, e, e, e, e, QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30))},
    };
    // Rows 7 and 8 hold no values (a styled empty cell and an empty inline text), so they are not
    // returned: five rows, not seven.
    ASSERT_EQ(sheet.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(sheet.rows[r].size(), 9u);
        for (size_t c = 0; c < 9; ++c) {
            // Type ids are compared first because QVariant equality compares numbers across types,
            // and would let a bool 1 pass for 1.0.
            EXPECT_EQ(sheet.rows[r][c].typeId(), expected[r][c].typeId()) << r << "," << c;
            EXPECT_EQ(sheet.rows[r][c], expected[r][c]) << r << "," << c << " " << sheet.rows[r][c].toString().toStdString();
        }
    }
    const Sheet empty = reader->sheet(1);
    EXPECT_EQ(empty.name, QStringLiteral("空"));
    EXPECT_TRUE(empty.columns.isEmpty());
    EXPECT_TRUE(empty.rows.empty());
}

TEST_F(XlsxReading, The1904DateSystemAndMissingOptionalParts)
{
    const QByteArray sheet = worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>日期</t></is></c></row>"
                                       "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>0</v></c></row>"
                                       "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>44926</v></c></row>");
    // No shared strings are given and the header is inline. With date1904, serial 0 is 1904-01-01,
    // and 44926, which is 2022-12-31 counted from 1900, moves 1462 days to 2027-01-01.
    const Sheet read = readFirstSheet(make(package({{"S", sheet}}, {}, kStyles, "<workbookPr date1904=\"1\"/>")));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][0], QDate(1904, 1, 1));
    EXPECT_EQ(read.rows[1][0], QDate(2027, 1, 1));

    // Without styles every number is a number; without shared strings a
    // sheet of inline text still reads.
    const Sheet plain = readFirstSheet(make(package({{"S", sheet}}, {}, {})));
    // With no styles part, s="1" names no format, so 44926 stays a double.
    EXPECT_EQ(plain.rows[1][0], 44926.0);
}

TEST_F(XlsxReading, DamagedOrForeignPackagesAreRefusedWithAReason)
{
    // Uses shared string 0, so kStrings must be present wherever this sheet is used.
    const QByteArray good = worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
    const struct {
        const char *what;
        Parts parts;
        const char *says;
    } cases[] = {
        {"a zip with no workbook", {{"word/document.xml", "<w/>"}}, "不是Excel工作簿"},
        {"a shared string past the table", package({{"S", worksheet("<row><c t=\"s\"><v>9</v></c></row>")}}, kStrings, {}), "已损坏"},
        {"a broken cell reference", package({{"S", worksheet("<row><c r=\"1A\"><v>1</v></c></row>")}}, {}, {}), "已损坏"},
        {"a row past Excel's last", package({{"S", worksheet("<row><c r=\"A1048577\"><v>1</v></c></row>")}}, {}, {}), "已损坏"},
        {"a column past Excel's last", package({{"S", worksheet("<row><c r=\"XFE1\"><v>1</v></c></row>")}}, {}, {}), "超出"},
        {"XML cut short", package({{"S", good.left(good.size() - 30)}}, kStrings, {}), "已损坏"},
        {"broken shared strings", package({{"S", good}}, "<si><t>甲</si>", {}), "已损坏"},
    };
    // Every sheet is read because some faults, such as a bad string index, show only when the
    // sheet is read, not at open; getting through without an exception is a failure.
    for (const auto &c : cases) {
        const QString path = make(c.parts);
        try {
            auto reader = WorkbookReader::open(path);
            for (int i = 0; i < reader->sheetNames().size(); ++i)
                reader->sheet(i);
            ADD_FAILURE() << c.what << ": read";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << c.what << ": " << e.what();
        }
    }
}

TEST_F(XlsxReading, CutOrCorruptedZipFilesAreRefused)
{
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    writeWorkbook(whole, {{QStringLiteral("名称")}, {QStringLiteral("中国银行")}});
    const QByteArray bytes = fileBytes(whole);
    QByteArray flipped = bytes; // a byte of the compressed sheet changed: the checksum tells
    // The first occurrence of the name is taken, and offset 40 from it lies past the 24-byte name.
    const qsizetype sheet = bytes.indexOf("xl/worksheets/sheet1.xml");
    ASSERT_GT(sheet, 0);
    flipped[sheet + 40] = char(flipped[sheet + 40] ^ 0x55);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"the signature alone", "PK\x03\x04"},
        {"cut at a hundred bytes", bytes.left(100)},
        {"cut in the middle", bytes.left(bytes.size() / 2)},
        {"cut before the end of the directory", bytes.left(bytes.size() - 10)},
        {"a compressed byte changed", flipped},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("cut%1.xlsx").arg(++count));
        writeBytes(path, c.bytes);
        try {
            auto reader = WorkbookReader::open(path);
            for (int i = 0; i < reader->sheetNames().size(); ++i)
                reader->sheet(i);
            ADD_FAILURE() << c.what << ": read";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("已损坏"))) << c.what << ": " << e.what();
        }
    }
}

TEST_F(XlsxReading, ASheetFarLargerThanItsBytesIsRefusedNotAllocated)
{
    // A few hundred bytes claiming a cell at the far corner in every row:
    // 16384 columns × 2000 rows is past the cell budget.
    QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>名</t></is></c></row>";
    // Rows 2 to 2000 each place one cell at XFD, column 16384, so 1999 × 16384, about 32.8 million
    // cells, are implied by a file of a few hundred kilobytes.
    for (int r = 2; r <= 2000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    // Opening succeeds; the size is judged only when sheet(0) is read.
    auto reader = WorkbookReader::open(make(package({{"S", worksheet(rows)}}, {}, {})));
    try {
        reader->sheet(0);
        FAIL() << "read";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("太大"))) << e.what();
    }
    // One cell at the last row is no trouble.
    const Sheet last = readFirstSheet(
        make(package({{"S", worksheet("<row r=\"1048576\"><c r=\"B1048576\"><v>5</v></c></row>")}}, {}, {})));
    EXPECT_EQ(last.columns, (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));
    // The only row is 1048576, so row 1 supplies empty headers F1 and F2, and rows 2 to 1048576
    // give 1048575 rows; 1048575 × 2 cells stays under the budget that 1999 × 16384 exceeds.
    ASSERT_EQ(last.rows.size(), 1048575u);
    EXPECT_EQ(last.rows.back()[1], 5.0);
}

namespace {

// Carries the workbook path to the child process; its presence is what makes XlsxMemoryChild do
// anything.
constexpr char kMemoryChildVariable[] = "ZP_XLSX_MEMORY_CHILD";

// The most memory this process has held so far, in kilobytes.
long peakMemoryKb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // PeakWorkingSetSize is in bytes, hence the division.
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a peak that never falls, reported in kilobytes on Linux.
    return usage.ru_maxrss;
#endif
}

} // namespace

// Run by XlsxReading.HostileWorkbooksAreRefusedWithinBoundedMemory in a
// process of its own: reads every sheet of the workbook it is given and says
// how far its peak memory grew meanwhile.
TEST(XlsxMemoryChild, ReadsTheWorkbookItIsGiven)
{
    const QString path = qEnvironmentVariable(kMemoryChildVariable);
    // In an ordinary run the variable is unset, so the child test skips.
    if (path.isEmpty())
        GTEST_SKIP() << "run by XlsxReading.HostileWorkbooksAreRefusedWithinBoundedMemory";
    // Taken after start-up, so the difference printed below counts only what opening and reading
    // added.
    const long before = peakMemoryKb();
    QString outcome = QStringLiteral("read");
    try {
        auto reader = WorkbookReader::open(path);
        for (int i = 0; i < reader->sheetNames().size(); ++i)
            reader->sheet(i);
    } catch (const WorkbookError &e) {
        outcome = e.text();
    }
    // Both lines are parsed by the parent: the "grown" number by a regular expression, and the
    // refusal text after "outcome ".
    std::printf("grown %ld KB\noutcome %s\n", peakMemoryKb() - before, outcome.toUtf8().constData());
}

// Workbooks of a few hundred kilobytes that unpack to hundreds of megabytes
// once took gigabytes: each is refused with a reason, its memory bounded.
TEST_F(XlsxReading, HostileWorkbooksAreRefusedWithinBoundedMemory)
{
    const QByteArray sheetHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" + kMain + "\"><sheetData>";
    const QByteArray sheetTail = "</sheetData></worksheet>";
    const QByteArray sheetPart = "book/sheets/s1.xml";
    const QByteArray stringsPart = "book/strings.xml";
    struct Case {
        const char *what;
        RepeatedPart part;
        QString refusal;
    };
    // Each case pairs a part name, the text before, a piece repeated a count of times and the text
    // after: 200LL << 20 spaces is 209715200 bytes, and 10 million repeats of "1234567890" give
    // 100 million digits.
    const Case cases[] = {
        {"a sheet of 200 MB of spaces", {sheetPart, sheetHead, " ", 200LL << 20, sheetTail}, QStringLiteral("太大")},
        {"10 million shared strings", {stringsPart, "<sst xmlns=\"" + kMain + "\">", "<si/>", 10'000'000, "</sst>"},
         QStringLiteral("文字太多")},
        {"a value of 100 million digits",
         {sheetPart, sheetHead + "<row r=\"1\"><c r=\"A1\"><v>", "1234567890", 10'000'000, "</v></c></row>" + sheetTail},
         QStringLiteral("太大")},
        {"an inline text of a million runs",
         {sheetPart, sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>", "<r><t>" + QByteArray(200, 'a') + "</t></r>",
          1'000'000, "</is></c></row>" + sheetTail},
         QStringLiteral("太大")},
        {"elements nested ten million deep", {sheetPart, sheetHead, "<x>", 10'000'000, sheetTail},
         QStringLiteral("已损坏")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The package around the part, the sheet using a shared string.
        Parts parts = package({{"S", worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")}}, {}, {});
        // The package's own copy of the part is removed so that the repeated one takes its place.
        // For the strings case nothing is removed, as package() wrote no strings part, but its
        // relationship still leads to book/strings.xml.
        std::erase_if(parts, [&](const auto &p) { return p.first == c.part.name; });
        const QString path = dir.filePath(QStringLiteral("hostile%1.xlsx").arg(++count));
        writeZipWithRepeatedPart(path, parts, c.part);
        // 2 << 20 is 2 MiB, keeping each hostile file small.
        EXPECT_LT(QFileInfo(path).size(), 2 << 20);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kMemoryChildVariable, path);
        // Freed memory goes back at once, so the peak is what was held.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:quarantine_size_mb=1"));
        child.setProcessEnvironment(env);
        // The same test binary is started again with only the child test selected, because a peak
        // never falls and earlier tests in this process would mask the growth.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=XlsxMemoryChild.*"});
        // Five minutes in milliseconds.
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
        const QRegularExpressionMatch grown = QRegularExpression(QStringLiteral("grown (\\d+) KB")).match(output);
        ASSERT_TRUE(grown.hasMatch()) << output.toStdString();
        // 64 × 1024 KB is a bound of 64 MB of peak growth per hostile file.
        EXPECT_LT(grown.captured(1).toLongLong(), 64 * 1024) << output.toStdString();
        // Searching from "outcome " onward keeps the refusal from matching anything else the child
        // printed before it.
        const qsizetype outcome = output.indexOf(QStringLiteral("outcome "));
        EXPECT_TRUE(output.mid(outcome).contains(c.refusal)) << output.toStdString();
    }
}
