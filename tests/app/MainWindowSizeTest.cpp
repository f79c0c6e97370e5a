#include "app/AppRun.h"
#include "app/PanelStatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct MainWindowSizeTest : ::testing::Test, AppRun {
    // Event-loop rounds as a user's idle window sees them: layout requests,
    // timers and resizes all get their turn.
    static void idle(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // The panels' widths, in their order on the bar.
    static std::vector<int> widths(const PanelStatusBar &bar)
    {
        std::vector<int> w;
        for (int i = 0; i < PanelStatusBar::PanelCount; ++i)
            w.push_back(bar.panelWidth(i));
        return w;
    }
};

TEST_F(MainWindowSizeTest, TheWindowKeepsItsSizeWhileIdle)
{
    MainWindow &w = start();
    idle(1);
    const QSize first = w.size();
    idle(50);
    EXPECT_EQ(w.size(), first);
    EXPECT_EQ(w.statusPanels()->width(), first.width());
}

TEST_F(MainWindowSizeTest, PanelOneFillsWhatTheOthersLeaveAtEverySize)
{
    MainWindow &w = start();
    PanelStatusBar &bar = *w.statusPanels();
    // Wider, as narrow as the window goes, and back; with a prompt far longer
    // than the bar is wide.
    for (int width : {1300, w.minimumSizeHint().width(), 1024}) {
        SCOPED_TRACE(width);
        w.resize(width, 700);
        bar.setPanelText(1, QString(400, QChar(u'新')));
        idle(3);
        EXPECT_EQ(w.width(), width);
        const int rest = bar.width() - 50 - 50 - 76 - 50 - 128;
        EXPECT_EQ(widths(bar), (std::vector<int>{50, rest, 50, 76, 50, 128}));
        // Side by side from the bar's left edge to its right one.
        int x = 0;
        for (int i = 0; i < PanelStatusBar::PanelCount; ++i) {
            auto *panel = bar.findChild<QLabel *>(QStringLiteral("Panel%1").arg(i));
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->mapTo(&bar, QPoint(0, 0)).x(), x) << i;
            x += panel->width();
        }
        EXPECT_EQ(x, bar.width());
    }
}

} // namespace
