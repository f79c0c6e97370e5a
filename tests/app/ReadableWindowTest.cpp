#include "app/AppRun.h"
#include "app/PanelStatusBar.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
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

// An icon theme of our own in a temporary folder, in force while the object
// lives: one picture per name given, each a square of its own colour.
class IconTheme {
public:
    explicit IconTheme(const QList<std::pair<QString, QColor>> &pictures)
        : searchPaths_(QIcon::themeSearchPaths()), name_(QIcon::themeName())
    {
        QDir root(folder_.path());
        root.mkpath("zptest/16x16/actions");
        QFile index(root.filePath("zptest/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=zptest\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
        index.close();
        for (const auto &[name, colour] : pictures) {
            QImage square(16, 16, QImage::Format_ARGB32);
            square.fill(colour);
            EXPECT_TRUE(square.save(root.filePath("zptest/16x16/actions/" + name + ".png")));
        }
        QIcon::setThemeSearchPaths({folder_.path()});
        QIcon::setThemeName(pictures.isEmpty() ? QStringLiteral("zpnone") : QStringLiteral("zptest"));
    }
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(name_);
    }

private:
    QTemporaryDir folder_;
    QStringList searchPaths_;
    QString name_;
};

QImage pictureOf(const QToolButton *button) { return button->icon().pixmap(16, 16).toImage(); }

// Without a theme, the print, save, lock and unlock buttons show pictures of
// our own, each its own; their hints stay.
TEST_F(ReadableWindowTest, ToolBarButtonsShowTheirOwnPicturesWithoutATheme)
{
    IconTheme none({});
    MainWindow &w = start();
    const std::pair<QToolButton *, const char *> buttons[] = {
        {w.printBillButton, "打印票据"},
        {w.saveTemplateButton, "保存打印参数"},
        {w.lockMoveButton, "锁定移动功能  设置打印内容位置、字体、编辑框大小"},
        {w.unlockMoveButton, "解开移动锁定"},
    };
    QList<QImage> pictures;
    for (const auto &[button, hint] : buttons) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
        const QImage picture = pictureOf(button);
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(pictures.contains(picture));
        pictures << picture;
    }
}

// A desktop theme that has a picture under one of the names the desktops use
// gives it; the buttons whose names it lacks keep ours.
TEST_F(ReadableWindowTest, ToolBarButtonsTakeTheDesktopThemesPictures)
{
    QList<QImage> ours;
    {
        IconTheme none({});
        AppRun plain;
        MainWindow &w = plain.start();
        for (QToolButton *b : {w.printBillButton, w.saveTemplateButton, w.lockMoveButton, w.unlockMoveButton})
            ours << pictureOf(b);
    }
    const QColor printColour(10, 20, 200), lockColour(200, 20, 10);
    IconTheme theme({{"document-print", printColour}, {"changes-prevent", lockColour}});
    MainWindow &w = start();
    EXPECT_EQ(pictureOf(w.printBillButton).pixelColor(8, 8), printColour);
    EXPECT_EQ(pictureOf(w.lockMoveButton).pixelColor(8, 8), lockColour);
    EXPECT_EQ(pictureOf(w.saveTemplateButton), ours[1]);
    EXPECT_EQ(pictureOf(w.unlockMoveButton), ours[3]);
}

} // namespace
