#pragma once
#include "editor/BillCanvas.h"

#include "common/Gbk.h"

#include "support/CanvasHostWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QWidget>

#include <memory>

// A bill canvas on the picture panel of a window shown offscreen, over a
// record with a few items of every kind the mover and the font dialog treat
// differently:
//   payee items 1, 2 ("收款人", "账号") at (2, 10) and (100, 10), item 1 with
//   both pick buttons;
//   amount digits ①: 5 boxes 12 × 16 at (200 + 14 (j − 1), 60);
//   passwords: group 1 three boxes, group 2 two boxes;
//   attached group 1: 3 items a row, 3 rows, pitch 50 (19 pixels);
//   attached digits 1: 4 boxes a row, 3 rows;
//   capital characters: 3 boxes.
struct MoverCanvas {
    MoverCanvas()
    {
        app.write("search.bmp", pickButtonBmp());
        app.write("set/single.dat", gbk::encode(u"收款人\r\n"));

        add(ItemGroup::Payee, 1, {2, 10, 80, 20}, QStringLiteral("收款人"));
        add(ItemGroup::Payee, 2, {100, 10, 80, 20}, QStringLiteral("账号"));
        record.setPrintFlag(1, true);
        record.setPayeePickSetCount(1);
        record.setPayeePickSetName(1, QStringLiteral("收款人"));
        record.setPrintFlag(2, true);
        for (int j = 1; j <= 5; ++j)
            add(ItemGroup::DigitBoxes1, j, {200 + 14 * (j - 1), 60, 12, 16});
        record.setPrintFlag(61, true);
        for (int j = 1; j <= 3; ++j)
            add(ItemGroup::PasswordBoxes1, j, {300 + 14 * (j - 1), 100, 12, 16});
        for (int j = 1; j <= 2; ++j)
            add(ItemGroup::PasswordBoxes2, j, {400 + 14 * (j - 1), 100, 12, 16});
        for (int j = 1; j <= 3; ++j)
            add(ItemGroup::AttachedTable1, j, {20 + 60 * (j - 1), 200, 50, 18}, QStringLiteral("列%1").arg(j));
        record.setAttachedTable1Rows(3);
        record.setAttachedTable1RowSpace(50);
        for (int j = 1; j <= 4; ++j)
            add(ItemGroup::AttachedTable1DigitBoxes, j, {250 + 14 * (j - 1), 200, 12, 16});
        for (int j = 1; j <= 3; ++j)
            add(ItemGroup::CapitalBoxes, j, {400 + 20 * (j - 1), 150, 16, 18});

        canvas = std::make_unique<BillCanvas>(host, app.appDir(), prompter);
        canvas->rebuildCanvas(record);
    }

    void add(ItemGroup g, int k, const ItemRect &r, const QString &name = {})
    {
        record.setCount(g, k);
        record.setRect(g, k, r);
        record.setFont(g, k, {QStringLiteral("宋体"), 9});
        record.setName(g, k, name);
    }

    ItemEdit *edit(ItemGroup g, int k, int row = 1) const { return canvas->editor(g, k, row); }

    TestAppDir app;
    ScriptedPrompter prompter;
    CanvasHostWindow stage{QSize(700, 400)};
    QWidget &window = stage.window;
    CanvasHost &host = stage.host;
    TemplateRecord record;
    std::unique_ptr<BillCanvas> canvas;
};
