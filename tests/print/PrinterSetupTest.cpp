/*
 * Checks how the printer is prepared for a template. setUpTemplatePaper gives a custom page sized
 * from the template's paper width and height, picks the orientation by feed direction and selects
 * the manual paper source. setUpA4Paper sets A4 and the orientation but leaves the paper source
 * alone. Sizes are in tenths of a millimetre, so 1710 by 800 becomes 171 by 80 mm. Feed values
 * other than 0 and 1 leave the printer untouched, a size the device refuses raises CommandError,
 * and withCupsOption edits a flat list of CUPS option names and values.
 */
#include "print/PrinterSetup.h"

#include "common/CommandError.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Builds a template with only the feed direction and paper size set; the default 1710 by 800 is
// the bill the first tests expect to see as 171 by 80 mm.
TemplateRecord bill(int feed, int width = 1710, int height = 800)
{
    TemplateRecord r;
    r.setFeedDirection(feed);
    r.setPaperWidth(width);
    r.setPaperHeight(height);
    return r;
}

} // namespace

TEST(PrinterSetup, CustomPaperForEachFeedDirection)
{
    struct Case {
        const char *what;
        int feed;
        QSizeF paper;     // as it goes into the printer, mm
        QPageLayout::Orientation orientation;
    } cases[] = {
        {"vertical feed: 800 wide, 1710 long, landscape", 0, {80, 171}, QPageLayout::Landscape},
        {"horizontal feed: 1710 wide, 800 long, portrait", 1, {171, 80}, QPageLayout::Portrait},
    };
    // A new printer per case keeps the size and source set by one case from reaching the next.
    for (const auto &c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        setUpTemplatePaper(printer, bill(c.feed));
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().size(QPageSize::Millimeter), c.paper) << c.what;
        EXPECT_EQ(layout.pageSize().id(), QPageSize::Custom) << c.what;
        EXPECT_EQ(layout.orientation(), c.orientation) << c.what;
        // The swap of width and height and the orientation cancel out for either feed: 80 by 171
        // turned landscape and 171 by 80 left portrait both give a 171 by 80 mm page.
        EXPECT_EQ(layout.fullRect(QPageLayout::Millimeter).size(), QSizeF(171, 80)) << "the page lies across";
#ifdef Q_OS_WIN
        // Windows takes a paper source only from the printer's own trays.
        if (printer.outputFormat() == QPrinter::NativeFormat && !printer.supportedPaperSources().contains(QPrinter::Manual))
            continue;
#endif
        EXPECT_EQ(printer.paperSource(), QPrinter::Manual) << c.what;
    }
}

TEST(PrinterSetup, SingleBillTakesA4AndOnlyTheOrientation)
{
    struct Case {
        int feed;
        QPageLayout::Orientation orientation;
    } cases[] = {{0, QPageLayout::Landscape}, {1, QPageLayout::Portrait}};
    for (const auto &c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        // Auto is set first, so finding it still there shows that setUpA4Paper did not touch the
        // source.
        printer.setPaperSource(QPrinter::Auto);
        setUpA4Paper(printer, bill(c.feed));
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
        EXPECT_EQ(printer.paperSource(), QPrinter::Auto) << "the single bill leaves the paper source";
    }
}

TEST(PrinterSetup, OtherFeedValuesChangeNothing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::B5));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QPageLayout before = printer.pageLayout();
    // Feed 2 passed to both setup functions must leave the B5 portrait layout as it was.
    setUpTemplatePaper(printer, bill(2));
    setUpA4Paper(printer, bill(2));
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(PrinterSetup, APaperSizeTheDeviceCannotTakeIsRefused)
{
    // Zero width, negative height and a 4 m width must each raise CommandError; reaching the next
    // line counts as a failure.
    for (auto [w, h] : {std::pair{0, 800}, {1710, -5}, {40000, 800}}) {
        QPrinter printer(QPrinter::HighResolution);
        try {
            setUpTemplatePaper(printer, bill(1, w, h));
            ADD_FAILURE() << w << "x" << h << " accepted";
        } catch (const CommandError &e) {
            EXPECT_EQ(e.text(), "Could not set printer copies");
        }
    }
}

TEST(PrinterSetup, CupsOptionPairs)
{
    // Names and values alternate in the list: a missing name is appended with its value, while an
    // existing one keeps its place and gets the new value.
    EXPECT_EQ(withCupsOption({}, "ManualFeed", "True"), QStringList({"ManualFeed", "True"}));
    EXPECT_EQ(withCupsOption({"sides", "one-sided", "ManualFeed", "False"}, "ManualFeed", "True"),
              QStringList({"sides", "one-sided", "ManualFeed", "True"}));
    EXPECT_EQ(withCupsOption({"ManualFeed"}, "ManualFeed", "True"), QStringList({"ManualFeed", "True"}))
        << "a dangling name is not taken for a value";
}
