/*
 * Builds the main window in a set order: tool bar, top panel, template tree beside a two-page tab
 * widget, status bar, menus, then the bill canvas on the template page, the commands and the
 * data-module links. Menu actions are created disabled and kept in commands_ under their raw
 * caption, for command() and the handlers to look up. A one-second timer writes the time into
 * status panel 5, and the first show queues FormActivate on the event loop. The widgets are built
 * at most once, because buildWindow returns when a central widget already exists.
 */
#include "app/Tmain.h"
#include "app/CommandTable.h"
#include "app/HelpWindows.h"
#include "app/SplitterPanel.h"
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

static const char *const WindowCaption =
    "启衡支票打印软件4.1d (直接在大写金额处输入数字 按回车键即可完成大小写的输入)";

// FormCreate runs before buildWindow; if the widgets have been built by then, the call to
// buildWindow does nothing.
Tmain::Tmain(const AppDir &appDir, Prompter &prompter, TDataModule1 &data, QWidget *parent)
    : QMainWindow(parent), appDir_(appDir), prompter_(prompter), data_(data)
{
    setObjectName("main");
    setWindowTitle(QString::fromUtf8(WindowCaption));
    setFont(QFont(QStringLiteral("宋体"), 9));
    FormCreate();
    buildWindow();
}

void Tmain::buildWindow()
{
    if (centralWidget())
        return; // built already, while the operator logged in
    buildToolBar();
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopPanel();
    // The top panel is fetched by its object name, as buildTopPanel keeps no pointer to it.
    column->addWidget(findChild<QWidget *>("Panel1"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildLeftPanel();
    buildPages();
    row->addWidget(Panel2);
    // Only the tabs stretch: Panel2 has a fixed width, which dragging changes, and the tabs take
    // the rest.
    row->addWidget(PageControl1, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);
    StatusBar1_ = new PanelStatusBar(this);
    setStatusBar(StatusBar1_);
    // The menus come before connectCommands, whose handlers attach to the actions buildMenus
    // stores in commands_.
    buildMenus();
    // The canvas is given Panel3 and the three group boxes, so it can only be made after
    // buildPages.
    canvas_ = new BillCanvas(CanvasHost{Panel3, GroupBox1, GroupBox2, GroupBox3}, appDir_, prompter_, this);
    buildBillTools();
    fillTree();
    connectCommands();
    linkDataModule();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    // tickClock runs through guarded with the prompter, as FormActivate does in showEvent.
    connect(Timer1, &QTimer::timeout, this, guarded(prompter_, [this] { tickClock(); }));
    Timer1->start();
    // The clock is written at once, so panel 5 is filled before the first one-second tick.
    tickClock();
}

Tmain::~Tmain() = default;

void Tmain::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // Each tool button is a fixed 27 by 26 pixels and auto-raised, with its tooltip as its only
    // text.
    auto button = [&](const char *name, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(27, 26);
        // The 16-pixel picture alone: the style's full icon decodes every size it has.
        b->setIcon(QIcon(style()->standardPixmap(icon, nullptr, b)));
        bar->addWidget(b);
        return b;
    };
    OpenButton = button("OpenButton", QStringLiteral("新票据"), QStyle::SP_FileIcon);
    ToolButton1 = button("ToolButton1", QStringLiteral("保存打印参数"), QStyle::SP_DialogSaveButton);
    ToolButton8 = button("ToolButton8", QStringLiteral("打印预览"), QStyle::SP_FileDialogContentsView);
    ToolButton2 = button("ToolButton2", QStringLiteral("打印票据"), QStyle::SP_DialogApplyButton);
    ToolButton4 = button("ToolButton4", QStringLiteral("锁定移动功能  设置打印内容位置、字体、编辑框大小"),
                         QStyle::SP_DialogNoButton);
    ToolButton5 = button("ToolButton5", QStringLiteral("解开移动锁定"), QStyle::SP_DialogYesButton);
    ToolButton6 = button("ToolButton6", QStringLiteral("显示所有数据"), QStyle::SP_BrowserReload);
    // ToolButton4 starts checked; the two lock buttons are not put in an exclusive group here.
    ToolButton4->setCheckable(true);
    ToolButton5->setCheckable(true);
    ToolButton4->setChecked(true);
    auto *gap = new QWidget(bar);
    gap->setFixedWidth(64);
    bar->addWidget(gap);
    DBNavigator2 = new views::DatasetNavigator(bar);
    DBNavigator2->setObjectName("DBNavigator2");
    using B = views::DatasetNavigator::Button;
    // The tool-bar navigator only moves between records; the editing buttons are on the data
    // page's navigators.
    DBNavigator2->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    bar->addWidget(DBNavigator2);
    addToolBar(bar);
}

void Tmain::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(42);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(name);
        row->addWidget(l);
    };
    label("Label1", QStringLiteral("票据日期"));
    // The year reaches 2099: bills are dated today, and today is past 2020.
    UpDown1 = makeSpinner(panel, "Edit1", "UpDown1", 2002, 2099);
    UpDown2 = makeSpinner(panel, "Edit2", "UpDown2", 1, 12);
    UpDown3 = makeSpinner(panel, "Edit3", "UpDown3", 1, 31);
    row->addWidget(UpDown1);
    row->addWidget(UpDown2);
    row->addWidget(UpDown3);
    label("Label2", QStringLiteral("封位"));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({QStringLiteral("千"), QStringLiteral("万"), QStringLiteral("十万"),
                         QStringLiteral("百万"), QStringLiteral("千万"), QStringLiteral("亿")});
    row->addWidget(ComboBox1);
    label("Label5", QStringLiteral("币种"));
    bizhong = new QComboBox(panel);
    bizhong->setObjectName("bizhong");
    bizhong->addItems({QStringLiteral("￥"), QStringLiteral("$")});
    row->addWidget(bizhong);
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
    // The closing stretch keeps the controls packed at the left.
    row->addStretch();
}

void Tmain::buildLeftPanel()
{
    Panel2 = new SplitterPanel(this);
    Panel2->setObjectName("Panel2");
    // 149 pixels is only the starting width; SplitterPanel's drag sets a new fixed width with no
    // limits.
    Panel2->setFixedWidth(149);
    auto *column = new QVBoxLayout(Panel2);
    // The right margin is the grip the splitter drags by.
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("票据模板"), Panel2);
    title->setObjectName("Panel4");
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Panel);
    title->setMinimumHeight(22);
    column->addWidget(title);
    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    // The tree sets its own arrow cursor; otherwise it would inherit the resize cursor that
    // SplitterPanel sets on itself.
    TreeView1->setCursor(Qt::ArrowCursor);
    QPalette p = TreeView1->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1)); // clInfoBk
    // Keep the selection visible when the tree loses focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(p);
    column->addWidget(TreeView1, 1);
}

void Tmain::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Tab 0 is the template page and tab 1 the data page; PageControl1Change relies on that order.
    PageControl1->addTab(buildTemplatePage(), QStringLiteral("模板设置"));
    PageControl1->addTab(buildDataPage(), QStringLiteral("数据处理"));
    PageControl1->widget(0)->setObjectName("TabSheet1");
    PageControl1->widget(1)->setObjectName("TabSheet2");
    // The first addTab emitted currentChanged before this connection existed, and
    // setCurrentIndex(0) changes nothing, so PageControl1Change is called directly to set the
    // layout buttons.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tmain::PageControl1Change);
    PageControl1->setCurrentIndex(0);
    PageControl1Change(0);
}

QWidget *Tmain::buildTemplatePage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel7 = new QWidget(page);
    Panel7->setObjectName("Panel7");
    auto *strip = new QHBoxLayout(Panel7);
    strip->setContentsMargins(6, 2, 6, 2);
    auto label = [&](const QString &text) { strip->addWidget(new QLabel(text, Panel7)); };
    label(QStringLiteral("单据尺寸："));
    label(QStringLiteral("宽"));
    UpDown10 = makeSpinner(Panel7, "Edit10", "UpDown10", 100, 3000, 10);
    strip->addWidget(UpDown10);
    label(QStringLiteral("高"));
    UpDown11 = makeSpinner(Panel7, "Edit11", "UpDown11", 100, 3000, 10);
    strip->addWidget(UpDown11);
    label(QStringLiteral("校正：左边距"));
    // The margin corrections may be negative, down to minus DanJuCanShu::MarginLimit.
    SpinEdit1 = makeSpinner(Panel7, "SpinEdit1Edit", "SpinEdit1", -DanJuCanShu::MarginLimit, DanJuCanShu::MarginLimit);
    strip->addWidget(SpinEdit1);
    label(QStringLiteral("上边距"));
    SpinEdit2 = makeSpinner(Panel7, "SpinEdit2Edit", "SpinEdit2", -DanJuCanShu::MarginLimit, DanJuCanShu::MarginLimit);
    strip->addWidget(SpinEdit2);
    label(QStringLiteral("进纸方向："));
    RadioButton1 = new QRadioButton(QStringLiteral("水平"), Panel7);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("垂直"), Panel7);
    RadioButton2->setObjectName("RadioButton2");
    // Both radio buttons share Panel7 as parent, so Qt makes them mutually exclusive; RadioButton1
    // is the default.
    RadioButton1->setChecked(true);
    strip->addWidget(RadioButton1);
    strip->addWidget(RadioButton2);
    strip->addStretch();
    column->addWidget(Panel7);

    ScrollBox1 = new QScrollArea(page);
    ScrollBox1->setObjectName("ScrollBox1");
    // Not resizable: Panel3 keeps its own size, 600 by 260 at first, and the area scrolls when the
    // panel is larger than the view.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel3 = new QWidget;
    Panel3->setObjectName("Panel3");
    // Panel3 fills its own background, so the green palette shows behind Image1.
    Panel3->setAutoFillBackground(true);
    QPalette green = Panel3->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    Panel3->setPalette(green);
    Panel3->resize(600, 260);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName("Image1");
    Image1->move(0, 0);
    ScrollBox1->setWidget(Panel3);
    // The viewport's double-clicks reach eventFilter, which toggles the template tree.
    ScrollBox1->viewport()->installEventFilter(this);
    column->addWidget(ScrollBox1, 1);

    Panel9 = new QWidget(page);
    Panel9->setObjectName("Panel9");
    auto *groups = new QHBoxLayout(Panel9);
    groups->setContentsMargins(2, 2, 2, 2);
    GroupBox1 = new QGroupBox(QStringLiteral("收款人打印项目(点对勾打印)"), Panel9);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox2 = new QGroupBox(QStringLiteral("汇款人打印项目(点对勾打印)"), Panel9);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox3 = new QGroupBox(QStringLiteral("其他打印项目"), Panel9);
    GroupBox3->setObjectName("GroupBox3");
    // Room for two lines of check boxes: a long list wraps once.
    GroupBox1->setMinimumHeight(64);
    GroupBox2->setMinimumHeight(64);
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(GroupBox1);
    boxes->addWidget(GroupBox2);
    groups->addLayout(boxes, 1);
    groups->addWidget(GroupBox3);
    // The minimum height keeps the print-item groups on screen however little room the scroll area
    // leaves.
    Panel9->setMinimumHeight(175);
    column->addWidget(Panel9);
    return page;
}

QWidget *Tmain::buildDataPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("打印数据"), page));
    using B = views::DatasetNavigator::Button;
    DBNavigator1 = new views::DatasetNavigator(page);
    DBNavigator1->setObjectName("DBNavigator1");
    // The data navigator adds insert, delete, post and cancel to the moving buttons.
    DBNavigator1->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    // Tooltips are set for six of the eight buttons; Post and Cancel get none here.
    const std::pair<B, const char *> hints[] = {
        {B::First, "第一个记录"}, {B::Prior, "前一个记录"}, {B::Next, "后一个记录"},
        {B::Last, "最后一个记录"}, {B::Insert, "增加一个记录"}, {B::Delete, "删除当前记录"}};
    for (const auto &[button, hint] : hints)
        DBNavigator1->button(button)->setToolTip(QString::fromUtf8(hint));
    top->addWidget(DBNavigator1);
    top->addWidget(new QLabel(QStringLiteral("显示"), page));
    // The range spinners allow years up to 9999, unlike the bill date's 2099.
    UpDown4 = makeSpinner(page, "Edit4", "UpDown4", 2002, 9999);
    UpDown5 = makeSpinner(page, "Edit5", "UpDown5", 1, 12);
    UpDown6 = makeSpinner(page, "Edit6", "UpDown6", 1, 31);
    UpDown7 = makeSpinner(page, "Edit7", "UpDown7", 2002, 9999);
    UpDown8 = makeSpinner(page, "Edit8", "UpDown8", 1, 12);
    UpDown9 = makeSpinner(page, "Edit9", "UpDown9", 1, 31);
    top->addWidget(UpDown4);
    top->addWidget(UpDown5);
    top->addWidget(UpDown6);
    top->addWidget(new QLabel(QStringLiteral("到"), page));
    top->addWidget(UpDown7);
    top->addWidget(UpDown8);
    top->addWidget(UpDown9);
    top->addStretch();
    column->addLayout(top);
    DBGrid2 = new views::DatasetGrid(page);
    DBGrid2->setObjectName("DBGrid2");
    // Stretch 3 against DBGrid1's 1: the upper grid takes three quarters of the spare height.
    column->addWidget(DBGrid2, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("附加数据"), page));
    DBNavigator3 = new views::DatasetNavigator(page);
    DBNavigator3->setObjectName("DBNavigator3");
    // This navigator has post but no cancel.
    DBNavigator3->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post});
    bottom->addWidget(DBNavigator3);
    bottom->addWidget(new QLabel(QStringLiteral("记录"), page));
    Edit14 = new QLineEdit(QStringLiteral("0/0"), page);
    Edit14->setObjectName("Edit14");
    Edit14->setReadOnly(true);
    Edit14->setMaximumWidth(80);
    bottom->addWidget(Edit14);
    bottom->addStretch();
    ViewPdfCopy = new QPushButton(QStringLiteral("查看PDF副本"), page);
    ViewPdfCopy->setObjectName("ViewPdfCopy");
    bottom->addWidget(ViewPdfCopy);
    column->addLayout(bottom);
    DBGrid1 = new views::DatasetGrid(page);
    DBGrid1->setObjectName("DBGrid1");
    column->addWidget(DBGrid1, 1);
    return page;
}

void Tmain::buildMenus()
{
    QMenuBar *bar = menuBar();
    // The hash maps each menu title to its QMenu. The reference into it starts null, so a menu is
    // added to the bar the first time a command names it, in menuCommands order.
    QHash<QString, QMenu *> menus;
    for (const MenuCommand &c : menuCommands()) {
        QMenu *&menu = menus[c.menu];
        if (!menu)
            menu = bar->addMenu(c.menu);
        // Captions show their text as written; '&' only marks the menus' own letters.
        QString text = c.caption;
        // replace edits the copy, so a caption such as A&B shows as A&B instead of underlining B.
        // objectName and the commands_ key keep the raw caption, and a repeated caption replaces
        // the earlier action in commands_.
        auto *action = menu->addAction(text.replace('&', QLatin1String("&&")));
        action->setObjectName(c.caption);
        action->setShortcut(c.shortcut);
        action->setCheckable(c.checkable);
        // The action stays disabled until onCommand or onToggle gives it a handler, so a command
        // without one stays greyed out.
        action->setEnabled(false);
        commands_.insert(c.caption, action);
        if (c.separatorAfter)
            menu->addSeparator();
    }
}

// The grid-layout buttons apply only on page 1, the data page with the grids.
void Tmain::PageControl1Change(int index)
{
    saveGridLayoutButton->setEnabled(index == 1);
    initialGridLayoutButton->setEnabled(index == 1);
}

void Tmain::tickClock()
{
    // Twenty-four-hour time, year first, written into panel 5.
    StatusBar1_->setPanelText(5, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

bool Tmain::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the canvas background shows or hides the template tree.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Hiding Panel2 lets the tab widget take the whole width.
        Panel2->setVisible(!Panel2->isVisible());
        // The double-click is consumed, so the viewport does not also handle it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // activated_ makes this run once; later shows, after a hide or minimise, queue nothing.
    if (!activated_) {
        activated_ = true;
        // Run after the window is on screen, as the first activation does.
        QTimer::singleShot(0, this, guarded(prompter_, [this] { FormActivate(); }));
    }
}
