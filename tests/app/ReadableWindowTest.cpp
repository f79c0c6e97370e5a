#include "app/AppRun.h"
#include "app/PanelStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct ReadableWindowTest : ::testing::Test, AppRun {};

// The pixel rows the characters of a template name and a prompt ink at font.
int inkHeight(const QFont &font)
{
    return QFontMetrics(font).tightBoundingRect(QStringLiteral("壹拾贰新版支票gjy")).height();
}

// The status bar's panels and the template tree's rows hold their text whole
// and keep a pixel clear above and below it, at the window's own font and at
// others (the heights come from the font, not from one face's numbers).
TEST_F(ReadableWindowTest, StatusPanelsAndTemplateRowsAreAsHighAsTheirFontNeeds)
{
    MainWindow &w = start();
    const QFont fonts[] = {w.font(), QFont(QStringLiteral("宋体"), 16), QFont(QStringLiteral("WenQuanYi Micro Hei"), 11)};
    for (const QFont &font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        w.setFont(font);
        QApplication::processEvents();
        PanelStatusBar &bar = *w.statusPanels();
        for (int i = 0; i < PanelStatusBar::PanelCount; ++i) {
            auto *panel = bar.findChild<QLabel *>(QStringLiteral("Panel%1").arg(i));
            ASSERT_NE(panel, nullptr);
            EXPECT_GE(panel->contentsRect().height(), inkHeight(panel->font()) + 2) << i;
            EXPECT_LE(panel->geometry().bottom(), bar.height() - 1) << i;
        }
        auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("templateTree"));
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem *bank = tree->topLevelItem(0);
        bank->setExpanded(true);
        QApplication::processEvents();
        for (QTreeWidgetItem *row : {bank, bank->child(0), tree->topLevelItem(1)})
            EXPECT_GE(tree->visualItemRect(row).height(), inkHeight(tree->font()) + 2)
                << row->text(0).toStdString();
    }
}

} // namespace
