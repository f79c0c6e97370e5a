// Writes the seed corpus of each fuzz target with the program's own writers:
// fuzz_seeds <folder> makes <folder>/record, <folder>/lists, <folder>/gridlayout,
// <folder>/xls, <folder>/xlsx.
#include "common/AppDir.h"
#include "common/TextFile.h"
#include "exchange/Workbook.h"
#include "render/DateRender.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"
#include "templates/GridLayoutFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <zip.h>

// Writes every seed with the program's own writers, so each one starts as input the readers
// accept. The exit code is 2 for a wrong argument count, 0 when every write reported success and 1
// otherwise. A failed write does not stop the remaining seeds from being written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath succeeds on a folder that already exists, so the tool can run again over the same
    // folder; its result is not checked.
    for (const char *sub : {"record", "lists", "gridlayout", "xls", "xlsx"})
        out.mkpath(QString::fromLatin1(sub));
    bool ok = true;

    TemplateRecord record;
    clearItemCounts(record);
    // saveTemplateRecord is negated before it is folded into ok, so it reports a failure by
    // returning true; writeLastTemplateNode is used the same way below.
    ok &= !saveTemplateRecord(out.filePath("record/init.dat"), record);
    // A record with attached rows and items placed at the edges of the ranges.
    record.setAttachedTable1Rows(TemplateRecord::RowsMax);
    record.setAttachedTable1RowSpace(TemplateRecord::RowSpaceMax);
    record.setAttachedTable1Count(3);
    record.setAttachedTable1Rect(
        1, {-TemplateRecord::PlaceLimit, TemplateRecord::PlaceLimit, TemplateRecord::SizeLimit, 10});
    record.setAttachedTable1Name(2, QStringLiteral("收款人名称很长很长很长很长很长很长"));
    ok &= !saveTemplateRecord(out.filePath("record/rows.dat"), record);

    // The list seeds are flat files under lists. fuzz_lists writes one input to each of its own
    // paths, so only the contents matter here, not the names.
    const AppDir lists(out.filePath("lists"));
    const render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    // mid(0, 40) keeps at most the first 40 year entries and fewer when the built-in table is
    // shorter.
    ok &= textfile::writeGbkLines(lists.path("year.list"), tables.year.mid(0, 40));
    ok &= textfile::writeGbkLines(lists.path("month.list"), tables.month);
    ok &= textfile::writeGbkLines(lists.path("day.list"), tables.day);
    ok &= textfile::writeGbkLines(lists.path("danju.list"), catalogue::templateListLines());
    ok &= textfile::writeGbkLines(lists.path("single.dat"), {QStringLiteral("用途"), QStringLiteral("币种")});
    // writeLastTemplateNode writes under a danju subfolder of the application folder it is given.
    // A throwaway folder lists/dj is made with that subfolder, then Dj_No.txt is moved up beside
    // the other list seeds and the throwaway folder removed.
    out.mkpath(QStringLiteral("lists/dj/danju"));
    ok &= !catalogue::writeLastTemplateNode(AppDir(out.filePath("lists/dj")), 7);
    QFile::rename(out.filePath("lists/dj/danju/Dj_No.txt"), out.filePath("lists/Dj_No.txt"));
    QDir(out.filePath("lists/dj")).removeRecursively();

    // The three entries mix a set and an unset width, a set and an unset title, and one column
    // whose visible flag is false; one.dbg keeps only the first entry.
    gridlayout::Layout layout = {
        {QStringLiteral("打印序号"), 64, std::nullopt, true},
        {QStringLiteral("收款人名称"), std::nullopt, QStringLiteral("收款人"), true},
        {QStringLiteral("金额"), 120, QStringLiteral("金额（元）"), false},
    };
    ok &= gridlayout::save(out.filePath("gridlayout/three.dbg"), layout);
    ok &= gridlayout::save(out.filePath("gridlayout/one.dbg"), layout.mid(0, 1));

    // Workbooks of both kinds from our writers: text of both widths, numbers,
    // dates with and without a time, empty cells, a long text.
    const std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("收款人"), QString(), QStringLiteral("金额"), QStringLiteral("日期")},
        {QStringLiteral("中国银行"), QStringLiteral("abc"), 1234567.89, QDate(2026, 12, 31)},
        {QVariant(), 0.1, -42, QDateTime(QDate(2100, 3, 1), QTime(8, 30))},
        {QString(300, QChar(u'长')), QString(), QVariant(), QDate(1900, 1, 1)},
    };
    // And one whose shared strings go on in CONTINUE records, in both widths.
    try {
        auto writer = exchange::WorkbookWriter::create(out.filePath(QStringLiteral("xls/long.xls")), QString());
        writer->addRow({QStringLiteral("文字")});
        // Six strings of 1500, 1800, 2100, 2400, 2700 and 3000 characters alternate, by i % 2,
        // between 'a' and a CJK character. This way the long shared strings are written in both
        // character widths.
        for (int i = 0; i < 6; ++i)
            writer->addRow({QString(1500 + 300 * i, QChar(i % 2 ? u'长' : u'a'))});
        writer->finish();
    } catch (const exchange::WorkbookError &) {
        ok = false;
    }
    // The same rows are written once in each format, so the two readers are seeded with matching
    // content.
    for (const char *name : {"xls/book.xls", "xlsx/book.xlsx"}) {
        try {
            auto writer = exchange::WorkbookWriter::create(out.filePath(QString::fromLatin1(name)), QStringLiteral("数据"));
            for (const auto &row : rows)
                writer->addRow(row);
            writer->finish();
        } catch (const exchange::WorkbookError &) {
            ok = false;
        }
    }
    // A package as Excel writes it: shared strings with runs and phonetic
    // guides, styles with a custom date format, cells without references.
    const std::pair<const char *, const char *> parts[] = {
        {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="0"/><sheets><sheet name="一" sheetId="1" r:id="rId1"/><sheet name="二" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml", R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>名称</t></si><si><r><rPr><b/></rPr><t>富</t></r><r><t xml:space="preserve"> 文本</t></r><rPh sb="0" eb="1"><t>fu</t></rPh></si><si><t>_x000D_回车</t></si></sst>)"},
        {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="22"/><xf numFmtId="165"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>内联</t></is></c></row><row><c t="s"><v>1</v></c><c s="1"><v>46387</v></c><c s="2"><v>46387.5</v></c><c s="3"><v>1.25</v></c><c t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c><c t="str"><f>A1</f><v>名称</v></c></row><row r="5"><c r="B5" t="s"><v>2</v></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
    };
    // This package is zipped directly with minizip, not through the workbook writer. That lets it
    // hold what the writer does not produce: two sheets, one reached by an absolute target, a
    // shared string with rich runs and phonetic text, custom number formats, and cells without
    // references. Mode 0 creates a new archive.
    if (zipFile zip = zipOpen64(QFile::encodeName(out.filePath(QStringLiteral("xlsx/excel.xlsx"))).constData(), 0)) {
        for (const auto &[name, text] : parts) {
            zip_fileinfo info{};
            // Each part is deflated at level 6. The zeroed zip_fileinfo gives each entry empty
            // date and attribute fields.
            zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
            zipWriteInFileInZip(zip, text, unsigned(std::strlen(text)));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
    } else {
        ok = false;
    }
    // fuzz_xlsx also reads its input split at NUL bytes as a worksheet, shared
    // strings and styles: the same parts as one seed.
    QFile split(out.filePath(QStringLiteral("xlsx/parts.bin")));
    // The three parts are joined in the order fuzz_xlsx reads its pieces: worksheet, shared
    // strings, then styles. Every part but the last is followed by one NUL, and none of the texts
    // holds a NUL, so splitting the file at NUL gives back exactly three pieces.
    ok &= split.open(QIODevice::WriteOnly);
    for (const char *wanted : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"}) {
        for (const auto &[name, text] : parts) {
            if (std::strcmp(name, wanted) == 0)
                split.write(QByteArray(text) + (std::strcmp(wanted, "xl/styles.xml") == 0 ? "" : QByteArray(1, '\0')));
        }
    }
    split.close();
    return ok ? 0 : 1;
}
