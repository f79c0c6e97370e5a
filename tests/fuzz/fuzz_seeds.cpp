// Writes the seed corpus of each fuzz target with the program's own writers:
// fuzz_seeds <folder> makes <folder>/record, <folder>/lists, <folder>/gridlayout.
#include "common/AppDir.h"
#include "common/TextFile.h"
#include "render/DateRender.h"
#include "templates/Catalogue.h"
#include "templates/DanJuCanShu.h"
#include "templates/GridLayoutFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const char *sub : {"record", "lists", "gridlayout"})
        out.mkpath(QString::fromLatin1(sub));
    bool ok = true;

    DanJuCanShu record;
    Init_DanJu(record);
    ok &= !Save_DanJu_CanShu(out.filePath("record/init.dat"), record);
    // A record with attached rows and items placed at the edges of the ranges.
    record.set_fb1_Rows(DanJuCanShu::RowsMax);
    record.set_fb1_RowSpace(DanJuCanShu::RowSpaceMax);
    record.set_fb1_Count(3);
    record.set_fb1_Rect(1, {-DanJuCanShu::PlaceLimit, DanJuCanShu::PlaceLimit, DanJuCanShu::SizeLimit, 10});
    record.set_fb1_Name(2, QStringLiteral("收款人名称很长很长很长很长很长很长"));
    ok &= !Save_DanJu_CanShu(out.filePath("record/rows.dat"), record);

    const AppDir lists(out.filePath("lists"));
    const render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    ok &= textfile::writeGbkLines(lists.path("year.list"), tables.year.mid(0, 40));
    ok &= textfile::writeGbkLines(lists.path("month.list"), tables.month);
    ok &= textfile::writeGbkLines(lists.path("day.list"), tables.day);
    ok &= textfile::writeGbkLines(lists.path("danju.list"), catalogue::danjuListLines());
    ok &= textfile::writeGbkLines(lists.path("single.dat"), {QStringLiteral("用途"), QStringLiteral("币种")});
    out.mkpath(QStringLiteral("lists/dj/danju"));
    ok &= !catalogue::writeDjNo(AppDir(out.filePath("lists/dj")), 7);
    QFile::rename(out.filePath("lists/dj/danju/Dj_No.txt"), out.filePath("lists/Dj_No.txt"));
    QDir(out.filePath("lists/dj")).removeRecursively();

    gridlayout::Layout layout = {
        {QStringLiteral("打印序号"), 64, std::nullopt, true},
        {QStringLiteral("收款人名称"), std::nullopt, QStringLiteral("收款人"), true},
        {QStringLiteral("金额"), 120, QStringLiteral("金额（元）"), false},
    };
    ok &= gridlayout::save(out.filePath("gridlayout/three.dbg"), layout);
    ok &= gridlayout::save(out.filePath("gridlayout/one.dbg"), layout.mid(0, 1));
    return ok ? 0 : 1;
}
