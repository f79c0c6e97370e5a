// The list files: one input is read as each of them. The date tables are
// then used to write a date, as a new bill does.
#include "FuzzFile.h"
#include "common/TextFile.h"
#include "render/DateRender.h"
#include "templates/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const AppDir &appDir = fuzzAppDir();
    for (const char *file : {"danju/danju.list", "set/single.dat"})
        textfile::readGbkLines(writeFuzzFile(QString::fromLatin1(file), data, size));

    writeFuzzFile(QStringLiteral("danju/Dj_No.txt"), data, size);
    const catalogue::LastTemplateNode lastNode = catalogue::readLastTemplateNode(appDir);
    if (lastNode.ok() && !catalogue::nodeAt(lastNode.index))
        __builtin_trap(); // an index that reads as valid must name a node

    for (const QString &file : render::capitalDateFiles())
        writeFuzzFile(file, data, size);
    render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    render::loadCapitalDateTables(appDir, tables);
    const QStringList hints = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
                               QStringLiteral("年大写"), QStringLiteral("月大写"), QStringLiteral("日大写")};
    for (int year : {1900, 2000, 2026, 2099, 2100})
        render::dateItemTexts(hints, year, 12, 31, render::DateEvent::NewBill, tables);
    return 0;
}
