#include "editor/BillCanvas.h"

#include "common/TextFile.h"
#include "support/CanvasHostWindow.h"
#include "support/LineEditText.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/Catalogue.h"
#include "templates/Jpeg.h"
#include "templates/ShippedTemplate.h"
#include "templates/TemplateRecord.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const char *const ShippedBills[] = {"转账支票", "现金支票", "无存根支票", "背书"};

// The widest text of a date table at the editor's font.
QString widestEntry(const QStringList &entries, const QFont &font)
{
    const QFontMetrics metrics(font);
    QString widest;
    for (const QString &s : entries)
        if (metrics.horizontalAdvance(s) > metrics.horizontalAdvance(widest))
            widest = s;
    return widest;
}

// A shipped template on the canvas, its panel as large as its picture, as the
// main window shows it.
struct ShippedOnCanvas {
    explicit ShippedOnCanvas(const TestAppDir &dir, const QString &bill)
        : stage(pictureSize(dir, bill)), canvas(stage.host, dir.appDir(), prompter)
    {
        const QString dat = catalogue::templatePath(dir.appDir(), catalogue::ShippedBank, bill, ".dat");
        EXPECT_EQ(loadTemplateRecord(dat, record), std::nullopt);
        canvas.rebuildCanvas(record);
    }
    static QSize pictureSize(const TestAppDir &dir, const QString &bill)
    {
        auto picture = loadJpeg(catalogue::templatePath(dir.appDir(), catalogue::ShippedBank, bill, ".jpg"));
        EXPECT_TRUE(picture);
        return picture ? picture->size() : QSize(600, 260);
    }

    ScriptedPrompter prompter;
    CanvasHostWindow stage;
    TemplateRecord record;
    BillCanvas canvas;
};

} // namespace

// The capital date boxes of the shipped templates show the longest text of
// their tables whole on screen (壹拾贰 for December, 贰拾叁 for a 23rd).
TEST(ShippedTemplatesOnCanvas, CapitalDateBoxesShowTheirLongestTextWhole)
{
    TestAppDir dir;
    const std::pair<const char *, const char *> tables[] = {
        {"年大写", "set/year.list"}, {"月大写", "set/month.list"}, {"日大写", "set/day.list"}};
    int boxes = 0;
    for (const char *bill : ShippedBills) {
        ShippedOnCanvas shipped(dir, QString::fromUtf8(bill));
        for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
            for (ItemEdit *e : shipped.canvas.editors(g))
                for (const auto &[item, list] : tables) {
                    if (shipped.record.name(g, e->index()) != QString::fromUtf8(item))
                        continue;
                    SCOPED_TRACE(std::string(bill) + " " + item);
                    auto entries = textfile::readGbkLines(dir.path(QString::fromUtf8(list)));
                    ASSERT_TRUE(entries);
                    const QString widest = widestEntry(*entries, e->font());
                    EXPECT_TRUE(showsWhole(*e, widest)) << widest.toStdString() << " in " << e->width() << " px";
                    ++boxes;
                }
    }
    EXPECT_EQ(boxes, 9); // three cheques, three boxes each
}

// Every pick button of a shipped template lies whole on its picture and clear
// of every item shown.
TEST(ShippedTemplatesOnCanvas, PickButtonsLieWholeOnThePictureClearOfTheItems)
{
    TestAppDir dir;
    int buttons = 0;
    for (const char *bill : ShippedBills) {
        SCOPED_TRACE(bill);
        ShippedOnCanvas shipped(dir, QString::fromUtf8(bill));
        const QRect picture(QPoint(0, 0), shipped.stage.host.billPanel->size());
        for (QToolButton *b : shipped.stage.host.billPanel->findChildren<QToolButton *>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(picture.contains(b->geometry())) << b->x() << "," << b->y();
            for (ItemGroup g : AllItemGroups)
                for (ItemEdit *e : shipped.canvas.editors(g))
                    if (e->isVisibleTo(shipped.stage.host.billPanel)) {
                        EXPECT_FALSE(b->geometry().intersects(e->geometry())) << e->objectName().toStdString();
                    }
            ++buttons;
        }
    }
    EXPECT_GE(buttons, 6);
}
