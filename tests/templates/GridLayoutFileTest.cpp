#include "templates/GridLayoutFile.h"
#include "common/Gbk.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using gridlayout::Column;
using gridlayout::Layout;

namespace {

// A stream built byte by byte, as a grid of the other program writes it.
struct Stream {
    QByteArray b = "TPF0";
    Stream &u8(int v) { b.append(char(v)); return *this; }
    Stream &u32(quint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); return *this; }
    Stream &name(const QByteArray &s) { u8(int(s.size())); b.append(s); return *this; }
    Stream &head() { return name("TColumnsWrapper").u8(0).name("Columns").u8(0x0E); }
    Stream &end() { return u8(0).u8(0).u8(0); }
    // A text value in one of the string kinds.
    Stream &text(int kind, const QString &s)
    {
        u8(kind);
        if (kind == 0x06) {
            const QByteArray g = gbk::encode(s);
            name(g);
        } else if (kind == 0x0C) {
            const QByteArray g = gbk::encode(s);
            u32(quint32(g.size())).b.append(g);
        } else if (kind == 0x14) {
            const QByteArray u = s.toUtf8();
            u32(quint32(u.size())).b.append(u);
        } else { // 0x12, and 0x15 of the writers that number UTF-16 so
            u32(quint32(s.size()));
            for (QChar c : s) {
                char x[2];
                qToLittleEndian(c.unicode(), x);
                b.append(x, 2);
            }
        }
        return *this;
    }
};

TEST(GridLayoutFile, WrittenLayoutReadsBack)
{
    const Layout layout{{"收款人全称", 180, "全称", true}, {"ID", std::nullopt, std::nullopt, false},
                        {"收款人账号", 64, std::nullopt, true}, {QString(300, QChar(u'长')), 40000, std::nullopt, true}};
    const QByteArray bytes = gridlayout::write(layout);
    EXPECT_TRUE(bytes.startsWith("TPF0\x0FTColumnsWrapper\x00\x07" "Columns\x0E\x01\x09" "FieldName\x06"));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x00\x00\x00\x00", 4)));
    EXPECT_EQ(gridlayout::read(bytes), layout);
    EXPECT_EQ(gridlayout::read(gridlayout::write({})), Layout{});

    TestAppDir dir(false);
    ASSERT_TRUE(gridlayout::save(dir.path("danju/skr.dbg"), layout));
    EXPECT_EQ(gridlayout::load(dir.path("danju/skr.dbg")), layout);
}

TEST(GridLayoutFile, EveryStringKindIsRead)
{
    for (int kind : {0x06, 0x0C, 0x14, 0x12, 0x15}) {
        Stream s;
        s.head();
        // An item with its order number first, settings this program does not
        // keep around the ones it does.
        s.u8(0x02).u8(0).u8(0x01);
        s.name("Expanded").u8(0x08);
        s.name("FieldName").text(kind, "汇出公司名称");
        s.name("Title.Font.Charset").u8(0x07).name("GB2312_CHARSET");
        s.name("PickList.Strings").u8(0x01).text(0x06, "甲").text(0x06, "乙").u8(0);
        s.name("Title.Caption").text(kind, "公司 Name");
        s.name("Color").u8(0x04).u32(0xFF);
        s.name("Font.Style").u8(0x0B).name("fsBold").u8(0);
        s.name("Width").u8(0x03).u8(0x2C).u8(0x01);
        s.u8(0);
        s.u8(0x01).name("FieldName").text(kind, "税号").name("Visible").u8(0x08).u8(0);
        s.end();
        const auto layout = gridlayout::read(s.b);
        ASSERT_TRUE(layout) << kind;
        EXPECT_EQ(*layout, (Layout{{"汇出公司名称", 300, "公司 Name", true}, {"税号", std::nullopt, std::nullopt, false}}))
            << kind;
    }
}

TEST(GridLayoutFile, DamagedStreamsAreRefused)
{
    Stream good;
    good.head().u8(0x01).name("FieldName").text(0x06, "ID").u8(0);
    good.end();
    ASSERT_TRUE(gridlayout::read(good.b));

    QByteArray wrongSignature = good.b;
    wrongSignature[0] = 'X';
    QByteArray unknownKind = good.b;
    unknownKind[unknownKind.indexOf("FieldName") + 9] = char(0x42);
    QByteArray child = good.b; // a child component where the wrapper has none
    child[child.size() - 1] = '\x0F';
    Stream noColumns;
    noColumns.name("TColumnsWrapper").u8(0).u8(0).u8(0);
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", {}},
        {"signature", wrongSignature},
        {"value kind", unknownKind},
        {"children", child},
        {"no columns", noColumns.b},
    };
    for (const auto &[why, bytes] : cases) {
        QString error;
        EXPECT_FALSE(gridlayout::read(bytes, &error)) << why;
        EXPECT_FALSE(error.isEmpty()) << why;
    }
    // Lists in lists without end: the reader once followed them until the
    // stack ran out. The file kept as a fuzzing regression is the same.
    Stream endless;
    endless.name("TColumnsWrapper").u8(0).name("Tag").b.append(QByteArray(1 << 20, '\x01'));
    QFile keptFile(QStringLiteral(ZP_ASSETS_DIR "/../tests/fuzz/regressions/gridlayout-nesting.dbg"));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    const QByteArray kept = keptFile.readAll();
    for (const QByteArray &bytes : {endless.b, kept}) {
        QString error;
        EXPECT_FALSE(gridlayout::read(bytes, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("嵌套"))) << error.toStdString();
    }
    // Nesting as deep as a real column list's settings is read.
    Stream nested;
    nested.head().u8(0x01).name("FieldName").text(0x06, "ID").name("PickList.Strings");
    for (int i = 0; i < 8; ++i)
        nested.u8(0x01);
    for (int i = 0; i < 8; ++i)
        nested.u8(0);
    nested.u8(0).end();
    EXPECT_EQ(gridlayout::read(nested.b), (Layout{{"ID", std::nullopt, std::nullopt, true}}));

    // Cut anywhere, the stream is refused, never misread.
    for (int n = 0; n < good.b.size(); ++n)
        EXPECT_FALSE(gridlayout::read(good.b.left(n))) << n;
}

} // namespace
