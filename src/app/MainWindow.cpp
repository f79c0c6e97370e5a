/*
 * Builds the main window: the toolbar, the date and currency panel, the template tree, the two tab
 * pages and the menus from the command table, then the bill canvas over the template page's
 * panels. The constructor calls connectAndLogIn and then buildWindow. buildWindow returns at once
 * when a central widget already exists, so the build happens only once. Widgets are kept in
 * members or found by object name. Every menu action starts disabled, and a one-second timer keeps
 * the clock panel current.
 */
#include "app/MainWindow.h"
#include "app/CommandTable.h"
#include "app/HelpWindows.h"
#include "app/SplitterPanel.h"
#include "app/ToolBarPictures.h"
#include "app/PanelStatusBar.h"
#include "app/Widgets.h"
#include "editor/BillCanvas.h"
#include "views/DatasetGrid.h"
#include "views/DatasetNavigator.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QAction>
#include <QPrinter>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

// The caption carries the input tip; its program name is the same as the title in HelpWindows.
static const char *const WindowCaption =
    "启衡支票打印软件4.1d (直接在大写金额处输入数字 按回车键即可完成大小写的输入)";

MainWindow::MainWindow(const AppDir &appDir, Prompter &prompter, OfficeData &data, QWidget *parent)
    : QMainWindow(parent), appDir_(appDir), prompter_(prompter), data_(data)
{
    setObjectName("main");
    setWindowTitle(QString::fromUtf8(WindowCaption));
    // Set on the window before the children exist, so every widget built below inherits the
    // 9-point 宋体.
    setFont(QFont(QStringLiteral("宋体"), 9));
    // Login comes first; the build below then happens only if it did not already happen during
    // login.
    connectAndLogIn();
    buildWindow();
}

void MainWindow::buildWindow()
{
    if (centralWidget())
        return; // built already, while the operator logged in
    buildToolBar();
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopPanel();
    // buildTopPanel keeps no pointer to its panel, so the panel is found by object name.
    column->addWidget(findChild<QWidget *>("topPanel"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildLeftPanel();
    buildPages();
    // The tree panel keeps its fixed width, and the pages take all the stretch.
    row->addWidget(templatePanel);
    row->addWidget(pages, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);
    // tickClock writes into panel 5 of this bar, so it must exist before the clock starts.
    statusPanels_ = new PanelStatusBar(this);
    setStatusBar(statusPanels_);
    buildMenus();
    // Made only after buildPages, because its host takes billPanel and the three item boxes that
    // buildTemplatePage creates.
    canvas_ = new BillCanvas(
        CanvasHost{billPanel, payeeItemsBox, remitterItemsBox, otherItemsBox}, appDir_, prompter_, this);
    buildBillTools();
    fillTree();
    // Runs after buildMenus, so the actions, all disabled so far, already exist.
    connectCommands();
    linkOfficeData();

    clockTimer = new QTimer(this);
    clockTimer->setObjectName("clockTimer");
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, guarded(prompter_, [this] { tickClock(); }));
    clockTimer->start();
    // Called once by hand so the clock shows the time at once instead of after the first second.
    tickClock();
    followOtherDesks();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName("toolBar");
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // Each button is a 27×26 auto-raise tool button that shows only its icon; the hint is the
    // tooltip.
    auto button = [&](const char *name, const QString &hint, const QIcon &icon) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(27, 26);
        b->setIcon(icon);
        bar->addWidget(b);
        return b;
    };
    // The 16-pixel picture alone: the style's full icon decodes every size it has.
    auto standard = [&](QStyle::StandardPixmap icon) { return QIcon(style()->standardPixmap(icon, nullptr, bar)); };
    newBillButton = button("newBillButton", QStringLiteral("新票据"), standard(QStyle::SP_FileIcon));
    saveTemplateButton = button("saveTemplateButton", QStringLiteral("保存打印参数"), toolbarpictures::save());
    previewButton = button("previewButton", QStringLiteral("打印预览"), standard(QStyle::SP_FileDialogContentsView));
    printBillButton = button("printBillButton", QStringLiteral("打印票据"), toolbarpictures::print());
    lockMoveButton = button("lockMoveButton", QStringLiteral("锁定移动功能  设置打印内容位置、字体、编辑框大小"),
                         toolbarpictures::locked());
    unlockMoveButton = button("unlockMoveButton", QStringLiteral("解开移动锁定"), toolbarpictures::unlocked());
    showAllButton = button("showAllButton", QStringLiteral("显示所有数据"), standard(QStyle::SP_BrowserReload));
    lockMoveButton->setCheckable(true);
    unlockMoveButton->setCheckable(true);
    // Lock starts checked and unlock unchecked.
    lockMoveButton->setChecked(true);
    auto *gap = new QWidget(bar);
    // A fixed 64-pixel gap sets the navigator apart from the buttons.
    gap->setFixedWidth(64);
    bar->addWidget(gap);
    toolBarNavigator = new views::DatasetNavigator(bar);
    toolBarNavigator->setObjectName("toolBarNavigator");
    using B = views::DatasetNavigator::Button;
    // Only the four moving buttons show here; the editing buttons are on the data page's
    // navigators.
    toolBarNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    bar->addWidget(toolBarNavigator);
    addToolBar(bar);
}

void MainWindow::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName("topPanel");
    // Fixed at 42 pixels: 4-pixel margins above and below one row of controls.
    panel->setFixedHeight(42);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(name);
        row->addWidget(l);
    };
    label("billDateLabel", QStringLiteral("票据日期"));
    // The year reaches 2099: bills are dated today, and today is past 2020.
    yearBox = makeSpinner(panel, "yearEdit", "yearBox", 2002, 2099);
    monthBox = makeSpinner(panel, "monthEdit", "monthBox", 1, 12);
    dayBox = makeSpinner(panel, "dayEdit", "dayBox", 1, 31);
    row->addWidget(yearBox);
    row->addWidget(monthBox);
    row->addWidget(dayBox);
    label("sealPositionLabel", QStringLiteral("封位"));
    sealPositionBox = new QComboBox(panel);
    sealPositionBox->setObjectName("sealPositionBox");
    // Index 0 is 千 and 5 is 亿; the box starts on the first item, 千.
    sealPositionBox->addItems({QStringLiteral("千"), QStringLiteral("万"), QStringLiteral("十万"),
                         QStringLiteral("百万"), QStringLiteral("千万"), QStringLiteral("亿")});
    row->addWidget(sealPositionBox);
    label("currencyLabel", QStringLiteral("币种"));
    currencyBox = new QComboBox(panel);
    currencyBox->setObjectName("currencyBox");
    // Two signs to begin with; refillCurrencies can replace them from the dictionary.
    currencyBox->addItems({QStringLiteral("￥"), QStringLiteral("$")});
    row->addWidget(currencyBox);
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    printButton = button("printButton", QStringLiteral("打印"));
    queryButton = button("queryButton", QStringLiteral("查询"));
    saveButton = button("saveButton", QStringLiteral("保存"));
    saveButton->setToolTip(QStringLiteral("保存打印参数"));
    saveGridLayoutButton = button("saveGridLayoutButton", QStringLiteral("保存列表格式"));
    initialGridLayoutButton = button("initialGridLayoutButton", QStringLiteral("初始列表"));
    closeButton = button("closeButton", QStringLiteral("关闭"));
    row->addStretch();
}

void MainWindow::buildLeftPanel()
{
    templatePanel = new SplitterPanel(this);
    templatePanel->setObjectName("templatePanel");
    // 149 pixels wide, of which the right 4 are the layout margin the splitter grips.
    templatePanel->setFixedWidth(149);
    auto *column = new QVBoxLayout(templatePanel);
    // The right margin is the grip the splitter drags by.
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("票据模板"), templatePanel);
    title->setObjectName("templateTreeTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Panel);
    title->setMinimumHeight(22);
    column->addWidget(title);
    templateTree = new QTreeWidget(templatePanel);
    templateTree->setObjectName("templateTree");
    templateTree->setHeaderHidden(true);
    templateTree->setCursor(Qt::ArrowCursor);
    templateTree->setItemDelegate(new TextRowDelegate(templateTree));
    QPalette p = templateTree->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1)); // clInfoBk
    // Keep the selection visible when the tree loses focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    templateTree->setPalette(p);
    column->addWidget(templateTree, 1);
}

void MainWindow::buildPages()
{
    pages = new QTabWidget(this);
    pages->setObjectName("pages");
    pages->addTab(buildTemplatePage(), QStringLiteral("模板设置"));
    pages->addTab(buildDataPage(), QStringLiteral("数据处理"));
    pages->widget(0)->setObjectName("templatePage");
    pages->widget(1)->setObjectName("dataPage");
    connect(pages, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    pages->setCurrentIndex(0);
    // Called by hand because adding the first tab already made index 0 current, so
    // setCurrentIndex(0) emits nothing. pageChanged uses the top panel's buttons, so buildTopPanel
    // must run before buildPages.
    pageChanged(0);
}

QWidget *MainWindow::buildTemplatePage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    paperSizeStrip = new QWidget(page);
    paperSizeStrip->setObjectName("paperSizeStrip");
    auto *strip = new QHBoxLayout(paperSizeStrip);
    strip->setContentsMargins(6, 2, 6, 2);
    auto label = [&](const QString &text) { strip->addWidget(new QLabel(text, paperSizeStrip)); };
    label(QStringLiteral("单据尺寸："));
    label(QStringLiteral("宽"));
    // Width and height both run 100–3000; the parameter guide gives a cheque as 1710 × 800.
    paperWidthBox = makeSpinner(paperSizeStrip, "paperWidthEdit", "paperWidthBox", 100, 3000, 10);
    strip->addWidget(paperWidthBox);
    label(QStringLiteral("高"));
    paperHeightBox = makeSpinner(paperSizeStrip, "paperHeightEdit", "paperHeightBox", 100, 3000, 10);
    strip->addWidget(paperHeightBox);
    label(QStringLiteral("校正：左边距"));
    // Bounded on both sides by TemplateRecord::MarginLimit, so a negative offset is allowed.
    leftOffsetBox = makeSpinner(
        paperSizeStrip, "leftOffsetEdit", "leftOffsetBox", -TemplateRecord::MarginLimit, TemplateRecord::MarginLimit);
    strip->addWidget(leftOffsetBox);
    label(QStringLiteral("上边距"));
    topOffsetBox = makeSpinner(
        paperSizeStrip, "topOffsetEdit", "topOffsetBox", -TemplateRecord::MarginLimit, TemplateRecord::MarginLimit);
    strip->addWidget(topOffsetBox);
    label(QStringLiteral("进纸方向："));
    horizontalFeedButton = new QRadioButton(QStringLiteral("水平"), paperSizeStrip);
    horizontalFeedButton->setObjectName("horizontalFeedButton");
    verticalFeedButton = new QRadioButton(QStringLiteral("垂直"), paperSizeStrip);
    verticalFeedButton->setObjectName("verticalFeedButton");
    // The two radio buttons share one parent, so Qt keeps them exclusive; horizontal starts
    // checked.
    horizontalFeedButton->setChecked(true);
    strip->addWidget(horizontalFeedButton);
    strip->addWidget(verticalFeedButton);
    strip->addStretch();
    column->addWidget(paperSizeStrip);

    billScroll = new QScrollArea(page);
    billScroll->setObjectName("billScroll");
    // Not resizable: billPanel keeps its own size, 600×260 at first, and the area scrolls over it.
    billScroll->setWidgetResizable(false);
    billScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    billPanel = new QWidget;
    billPanel->setObjectName("billPanel");
    billPanel->setAutoFillBackground(true);
    QPalette green = billPanel->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    billPanel->setPalette(green);
    billPanel->resize(600, 260);
    billPicture = new QLabel(billPanel);
    billPicture->setObjectName("billPicture");
    billPicture->move(0, 0);
    billScroll->setWidget(billPanel);
    // The filter sits on the viewport, billPanel's parent, where eventFilter watches for the
    // double-click.
    billScroll->viewport()->installEventFilter(this);
    column->addWidget(billScroll, 1);

    printItemPanel = new QWidget(page);
    printItemPanel->setObjectName("printItemPanel");
    auto *groups = new QHBoxLayout(printItemPanel);
    groups->setContentsMargins(2, 2, 2, 2);
    payeeItemsBox = new QGroupBox(QStringLiteral("收款人打印项目(点对勾打印)"), printItemPanel);
    payeeItemsBox->setObjectName("payeeItemsBox");
    remitterItemsBox = new QGroupBox(QStringLiteral("汇款人打印项目(点对勾打印)"), printItemPanel);
    remitterItemsBox->setObjectName("remitterItemsBox");
    otherItemsBox = new QGroupBox(QStringLiteral("其他打印项目"), printItemPanel);
    otherItemsBox->setObjectName("otherItemsBox");
    // Room for two lines of check boxes: a long list wraps once.
    payeeItemsBox->setMinimumHeight(64);
    remitterItemsBox->setMinimumHeight(64);
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(payeeItemsBox);
    boxes->addWidget(remitterItemsBox);
    groups->addLayout(boxes, 1);
    groups->addWidget(otherItemsBox);
    // At least 175 pixels, so the bill area, which takes the stretch, cannot squeeze the item
    // groups away.
    printItemPanel->setMinimumHeight(175);
    column->addWidget(printItemPanel);
    return page;
}

QWidget *MainWindow::buildDataPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("打印数据"), page));
    using B = views::DatasetNavigator::Button;
    recordNavigator = new views::DatasetNavigator(page);
    recordNavigator->setObjectName("recordNavigator");
    recordNavigator->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    // Tooltips for six buttons; Post and Cancel keep whatever the navigator gives them.
    const std::pair<B, const char *> hints[] = {
        {B::First, "第一个记录"}, {B::Prior, "前一个记录"}, {B::Next, "后一个记录"},
        {B::Last, "最后一个记录"}, {B::Insert, "增加一个记录"}, {B::Delete, "删除当前记录"}};
    for (const auto &[button, hint] : hints)
        recordNavigator->button(button)->setToolTip(QString::fromUtf8(hint));
    top->addWidget(recordNavigator);
    top->addWidget(new QLabel(QStringLiteral("显示"), page));
    // The range years reach 9999, while the bill date stops at 2099.
    fromYearBox = makeSpinner(page, "fromYearEdit", "fromYearBox", 2002, 9999);
    fromMonthBox = makeSpinner(page, "fromMonthEdit", "fromMonthBox", 1, 12);
    fromDayBox = makeSpinner(page, "fromDayEdit", "fromDayBox", 1, 31);
    toYearBox = makeSpinner(page, "toYearEdit", "toYearBox", 2002, 9999);
    toMonthBox = makeSpinner(page, "toMonthEdit", "toMonthBox", 1, 12);
    toDayBox = makeSpinner(page, "toDayEdit", "toDayBox", 1, 31);
    top->addWidget(fromYearBox);
    top->addWidget(fromMonthBox);
    top->addWidget(fromDayBox);
    top->addWidget(new QLabel(QStringLiteral("到"), page));
    top->addWidget(toYearBox);
    top->addWidget(toMonthBox);
    top->addWidget(toDayBox);
    top->addStretch();
    column->addLayout(top);
    recordGrid = new views::DatasetGrid(page);
    recordGrid->setObjectName("recordGrid");
    // The record grid gets three parts of the height to the attached-row grid's one.
    column->addWidget(recordGrid, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("附加数据"), page));
    attachedRowNavigator = new views::DatasetNavigator(page);
    attachedRowNavigator->setObjectName("attachedRowNavigator");
    attachedRowNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post});
    bottom->addWidget(attachedRowNavigator);
    bottom->addWidget(new QLabel(QStringLiteral("记录"), page));
    // Read-only and starting as 0/0.
    attachedRowPosition = new QLineEdit(QStringLiteral("0/0"), page);
    attachedRowPosition->setObjectName("attachedRowPosition");
    attachedRowPosition->setReadOnly(true);
    attachedRowPosition->setMaximumWidth(80);
    bottom->addWidget(attachedRowPosition);
    bottom->addStretch();
    viewPdfCopyButton = new QPushButton(QStringLiteral("查看PDF副本"), page);
    viewPdfCopyButton->setObjectName("viewPdfCopyButton");
    bottom->addWidget(viewPdfCopyButton);
    column->addLayout(bottom);
    attachedRowGrid = new views::DatasetGrid(page);
    attachedRowGrid->setObjectName("attachedRowGrid");
    column->addWidget(attachedRowGrid, 1);
    return page;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    QHash<QString, QMenu *> menus;
    for (const MenuCommand &c : menuCommands()) {
        // A reference into the hash, so a menu is created the first time its caption appears and
        // reused after that; menus therefore appear in the order of their first rows.
        QMenu *&menu = menus[c.menu];
        if (!menu)
            menu = bar->addMenu(c.menu);
        // Captions show their text as written; '&' only marks the menus' own letters.
        QString text = c.caption;
        auto *action = menu->addAction(text.replace('&', QLatin1String("&&")));
        // The object name keeps the raw caption, so a caption finds its action even when the shown
        // text has doubled ampersands.
        action->setObjectName(c.caption);
        action->setShortcut(c.shortcut);
        action->setCheckable(c.checkable);
        // Every action starts disabled; commands_ maps each caption to its action.
        action->setEnabled(false);
        commands_.insert(c.caption, action);
        if (c.separatorAfter)
            menu->addSeparator();
    }
}

void MainWindow::pageChanged(int index)
{
    // The grid-layout buttons act on the data page, so they are enabled only on tab 1.
    saveGridLayoutButton->setEnabled(index == 1);
    initialGridLayoutButton->setEnabled(index == 1);
}

void MainWindow::tickClock()
{
    // Panel 5 of the status bar, in the form yyyy-MM-dd hh:mm:ss.
    statusPanels_->setPanelText(5, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the canvas background shows or hides the template tree.
    if (watched == billScroll->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        templatePanel->setVisible(!templatePanel->isVisible());
        // Returning true stops the double-click from going on to the viewport.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // activated_ limits this to the first show; later shows only call the base handler.
    if (!activated_) {
        activated_ = true;
        // Run after the window is on screen, as the first activation does.
        QTimer::singleShot(0, this, guarded(prompter_, [this] { activate(); }));
    }
}
