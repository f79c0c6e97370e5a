// Office Open XML workbooks: the input as a whole file (the zip package),
// then split at its first two NUL bytes into a worksheet, shared strings and
// styles put in a package of our making, so the XML readers are reached
// without the zip's checksums in the way.
#include "../exchange/WorkbookZip.h"
#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readWholeWorkbook(QStringLiteral("book.xlsx"), data, size);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> pieces = input.split('\0');
    const auto piece = [&](int i) { return i < pieces.size() ? pieces.at(i) : QByteArray(); };
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QString path = fuzzAppDir().path(QStringLiteral("made.xlsx"));
    QFile::remove(path);
    writeZip(path,
             {{"xl/workbook.xml", "<workbook xmlns:r=\"" + relType.chopped(1)
                                      + "\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"a\" Type=\"" + relType + "worksheet\" Target=\"s.xml\"/>"
                   + "<Relationship Id=\"b\" Type=\"" + relType + "sharedStrings\" Target=\"t.xml\"/>"
                   + "<Relationship Id=\"c\" Type=\"" + relType + "styles\" Target=\"y.xml\"/></Relationships>"},
              {"xl/s.xml", piece(0)},
              {"xl/t.xml", piece(1)},
              {"xl/y.xml", piece(2)}},
             true);
    const QByteArray made = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    readWholeWorkbook(QStringLiteral("made.xlsx"), reinterpret_cast<const uint8_t *>(made.constData()),
                      size_t(made.size()));
    return 0;
}
