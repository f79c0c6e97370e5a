/*
 * Builds the print preview dialog. It has a tool row for zoom, margins and the two check boxes, a
 * help paragraph, five clickable feed pictures with their instruction text, and a scroll area
 * holding a PreviewSheet that paints the bill or its calibration page at the chosen zoom. The
 * window edits the TemplateRecord it holds by reference and reports each change through the
 * optional callbacks marginsChanged, autoSetPrinterChanged, feedDirectionChanged and
 * printRequested. Choosing a feed picture turns the automatic set-up on, sets the feed direction
 * and resizes the sheet to the resulting page. It then shows the mode's instructions and runs that
 * mode's margin checks.
 */
#include "print/PrintPreviewWindow.h"

#include "common/Gbk.h"
#include "common/Prompter.h"
#include "print/CalibrationPage.h"
#include "print/DrawList.h"
#include "print/FeedPictures.h"
#include "print/PreviewRules.h"
#include "print/PrintEngine.h"
#include "print/PrinterSetup.h"
#include "templates/Jpeg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const HelpLines[] = {
    "提示：按照软件自动调整的参数打印时，可能打印结果仍有1厘米左右的偏差，这时以最后一位小写数字为准，如偏下5毫米，则上边距数值在原来的基础上减去50,反之则相反；如偏右4毫米",
    "则左边距的数值在原来的基础上减去40,反之，则相反调整。小写数字打印正确后，如其他内容有偏差，则可返回主界面，点击工具栏上的“解开移动锁定”按钮，这时，票据模板上的其他内容可",
    "用鼠标拖动，根据打印效果，进行相应移动即可。整个单据打印正确后，点击保存按钮，可将单据参数保存，下次不用调整。",
};

// These are the sheet's offset inside the scrolled canvas. Twice each is added to the canvas's
// minimum size and taken from the room for fitting, so the fitted sheet keeps this gap on every
// side.
constexpr int SheetLeft = 10;
constexpr int SheetTop = 4;
const QSize FeedThumbSize(96, 72);
// The instruction picture stands beside the page: kept small enough to leave
// the page most of the window.
const QSize InstructionPictureBound(240, 240);

} // namespace

// --- the sheet ---

PreviewSheet::PreviewSheet(const TemplateRecord &record, const BillContent &bill, QWidget *parent)
    : QWidget(parent), record_(record), bill_(bill)
{
    setObjectName("sheet");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // resizeToSheet runs here with the members' initial size and zoom; the window sets the real
    // page size right after.
    resizeToSheet();
}

void PreviewSheet::setZoom(double factor)
{
    zoom_ = factor;
    resizeToSheet();
    update();
}

void PreviewSheet::setSheetSize(int widthTenths, int heightTenths)
{
    widthTenths_ = widthTenths;
    heightTenths_ = heightTenths;
    resizeToSheet();
    update();
}

// Showing calibration only repaints; the sheet keeps the same size.
void PreviewSheet::setShowCalibration(bool on)
{
    calibration_ = on;
    update();
}

void PreviewSheet::resizeToSheet()
{
    // The canvas's minimum size follows the sheet plus its gaps, so a sheet larger than the
    // viewport brings up scroll bars instead of squeezing the canvas.
    const QSize px = previewSheetPixels(widthTenths_, heightTenths_, zoom_);
    setFixedSize(px);
    if (parentWidget())
        parentWidget()->setMinimumSize(px + QSize(SheetLeft * 2, SheetTop * 2));
}

void PreviewSheet::paintEvent(QPaintEvent *)
{
    // A zero-sized sheet returns before a painter is opened.
    if (width() == 0 || height() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The mapping is rebuilt on every paint from the record's current margins, so a margin change
    // needs only update().
    const auto mapping = DeviceMapping::preview(zoom_, record_.leftMargin(), record_.topMargin());
    if (calibration_)
        paintCalibrationPage(painter, bill_, mapping, width(), height());
    else
        paintDrawList(painter, makeDrawList(bill_, mapping));
}

// --- the window ---

PrintPreviewWindow::PrintPreviewWindow(
    TemplateRecord &record, const BillContent &bill, const AppDir &appDir, Prompter &prompter, QWidget *parent)
    : QDialog(parent), record_(record), bill_(bill), appDir_(appDir), prompter_(prompter)
{
    setObjectName("PrintPreviewWindow");
    setWindowTitle(QStringLiteral("票据打印预览"));

    auto *outer = new QVBoxLayout(this);

    // Tool row.
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("显示比例"), this));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName("zoomBox");
    // The fit entry is listed first and is the default, so the first applyZoom fits the page into
    // the window.
    zoomBox_->addItems({FitZoomText, "25%", "50%", "75%", "100%"});
    zoomBox_->setCurrentText(DefaultZoomText);
    tools->addWidget(zoomBox_);
    tools->addWidget(new QLabel(QStringLiteral("位置校正："), this));
    tools->addWidget(new QLabel(QStringLiteral("左边距"), this));
    leftMarginEdit_ = new QLineEdit(this);
    leftMarginEdit_->setObjectName("leftMarginEdit");
    leftMarginEdit_->setToolTip(QStringLiteral("水平方向整体移动距离，向左移动数值变小，向右数值变大（单位为0.1毫米）"));
    tools->addWidget(leftMarginEdit_);
    tools->addWidget(new QLabel(QStringLiteral("上边距"), this));
    topMarginEdit_ = new QLineEdit(this);
    topMarginEdit_->setObjectName("topMarginEdit");
    topMarginEdit_->setToolTip(QStringLiteral("垂直方向整体移动距离，向上移动数值变小，向下数值变大（单位为0.1毫米）"));
    tools->addWidget(topMarginEdit_);
    autoSetPrinterBox_ = new QCheckBox(QStringLiteral("自动设置纸张"), this);
    autoSetPrinterBox_->setObjectName("autoSetPrinterBox");
    tools->addWidget(autoSetPrinterBox_);
    calibrationBox_ = new QCheckBox(QStringLiteral("显示校准页"), this);
    calibrationBox_->setObjectName("calibrationBox");
    calibrationBox_->setToolTip(QStringLiteral("显示每个打印项目的框和名称以及毫米刻度，与打印校准页相同"));
    tools->addWidget(calibrationBox_);
    printButton_ = new QPushButton(QStringLiteral("打印"), this);
    printButton_->setObjectName("printButton");
    tools->addWidget(printButton_);
    closeButton_ = new QPushButton(QStringLiteral("关闭"), this);
    closeButton_->setObjectName("closeButton");
    tools->addWidget(closeButton_);
    tools->addStretch();
    outer->addLayout(tools);

    // Help text.
    QStringList help;
    // The lines are joined with no separator into a single paragraph.
    for (const char *line : HelpLines)
        help << QString::fromUtf8(line);
    // One paragraph, wrapped to the window's width.
    auto *helpLabel = new QLabel(help.join(QString()), this);
    helpLabel->setObjectName("helpText");
    helpLabel->setWordWrap(true);
    outer->addWidget(helpLabel);

    // Feed pictures and the instruction text.
    auto *strip = new QHBoxLayout;
    for (int k = 1; k <= 5; ++k) {
        auto *pic = new QLabel(this);
        pic->setObjectName(QString("feedPicture%1").arg(k));
        pic->setPixmap(QPixmap::fromImage(drawFeedPicture(k, FeedThumbSize)));
        // Clicks on these labels pass through this window's eventFilter, which maps a press to its
        // feed mode.
        pic->installEventFilter(this);
        pic->setCursor(Qt::PointingHandCursor);
        // feedPictures_ is indexed from 0 while modes count from 1.
        feedPictures_[std::size_t(k - 1)] = pic;
        strip->addWidget(pic);
    }
    instructionText_ = new QPlainTextEdit(this);
    instructionText_->setObjectName("instructionText");
    instructionText_->setReadOnly(true);
    // The text box is kept a little taller than a thumbnail, so the strip stays one row high.
    instructionText_->setMaximumHeight(FeedThumbSize.height() + 8);
    strip->addWidget(instructionText_, 1);
    outer->addLayout(strip);
    // The frames are coloured here before any mode is chosen, and again whenever showFeed sets
    // chosen_.
    colourFrames();

    // Instruction picture and the sheet.
    mainArea_ = new QGridLayout;
    instructionPicture_ = new QLabel(this);
    instructionPicture_->setObjectName("instructionPicture");
    instructionPicture_->hide();
    sheetScroll_ = new QScrollArea(this);
    sheetScroll_->setObjectName("sheetScroll");
    // The canvas has no layout. The sheet sits at a fixed offset, and the resizable scroll area
    // never shrinks the canvas below the minimum size the sheet sets.
    auto *canvas = new QWidget;
    sheet_ = new PreviewSheet(record_, bill_, canvas);
    sheet_->move(SheetLeft, SheetTop);
    sheetScroll_->setWidget(canvas);
    sheetScroll_->setWidgetResizable(true);
    // Resizes of the scroll area reach eventFilter, so the fit zoom follows the window's size.
    sheetScroll_->installEventFilter(this);
    mainArea_->addWidget(sheetScroll_, 1, 1);
    mainArea_->setRowStretch(1, 1);
    mainArea_->setColumnStretch(1, 1);
    outer->addLayout(mainArea_, 1);

    // Opening: margins and the automatic set-up as they are; the bill on the
    // page it prints on, with the picture of its feed direction.
    leftMarginEdit_->setText(QString::number(record_.leftMargin()));
    topMarginEdit_->setText(QString::number(record_.topMargin()));
    autoSetPrinterBox_->setChecked(record_.autoSetPrinter());
    const QSize page = oneBillPageTenths(record_);
    sheet_->setSheetSize(page.width(), page.height());
    // A feed direction with no picture (0) shows none, and no frame turns red.
    if (const int k = openingFeedPicture(record_.feedDirection()))
        showFeed(k);
    // Calibration starts off, which also sets the print button's tool tip.
    showCalibration(false);
    // Most of the screen, whatever the window system makes of a maximised
    // dialog; the page then scales to the room it gets.
    if (QScreen *s = screen())
        resize(s->availableGeometry().size() * 0.9);
    // The scroll area's later resize events redo the fit once the layout has placed it.
    applyZoom();

    // The handlers are connected only after the opening values are set, so setting those values
    // triggers none of them.
    connect(zoomBox_, &QComboBox::currentTextChanged, this, [this] { applyZoom(); });
    // textEdited fires only on typing, not on setText, so setMargin writing a box back does not
    // loop.
    connect(leftMarginEdit_, &QLineEdit::textEdited, this, [this] { marginEdited(true); });
    connect(topMarginEdit_, &QLineEdit::textEdited, this, [this] { marginEdited(false); });
    connect(leftMarginEdit_, &QLineEdit::editingFinished, this, [this] { marginFinished(true); });
    connect(topMarginEdit_, &QLineEdit::editingFinished, this, [this] { marginFinished(false); });
    // The handler uses clicked rather than toggled, so only the operator's click reaches it.
    // chooseFeed's setChecked emits no clicked and therefore calls the handler itself.
    connect(autoSetPrinterBox_, &QCheckBox::clicked, this, [this](bool on) { autoSetPrinterToggled(on); });
    connect(calibrationBox_, &QCheckBox::toggled, this, [this](bool on) { showCalibration(on); });
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (printRequested)
            printRequested();
    });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void PrintPreviewWindow::showCalibration(bool on)
{
    sheet_->setShowCalibration(on);
    // 打印 stays the main window's print command for the bill whatever the
    // sheet shows; the calibration page is printed from its own menu command.
    printButton_->setToolTip(on ? QStringLiteral("打印票据（校准页请用菜单“打印”中的“打印校准页”）")
                           : QStringLiteral("打印当前显示页面"));
}

void PrintPreviewWindow::setBill(const BillContent &bill)
{
    bill_ = bill;
    sheet_->update();
}

bool PrintPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a resize of the scroll area while the fit entry is chosen re-zooms; a percentage zoom
    // keeps its size.
    if (watched == sheetScroll_ && event->type() == QEvent::Resize && zoomBox_->currentText() == FitZoomText)
        applyZoom();
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 5; ++k) {
            if (watched == feedPictures_[std::size_t(k - 1)]) {
                chooseFeed(k);
                // The press is consumed, so the label itself receives no click.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::applyZoom()
{
    if (zoomBox_->currentText() == FitZoomText) {
        // The room is the viewport the scroll area could offer, less the gaps around the sheet.
        // fitZoom then keeps the zoom between the 25% and 100% factors.
        const QSize room = sheetScroll_->maximumViewportSize() - QSize(SheetLeft * 2, SheetTop * 2);
        sheet_->setZoom(fitZoom(sheet_->sheetTenths(), room));
    } else if (auto f = zoomFactor(zoomBox_->currentText())) {
        sheet_->setZoom(*f);
    }
}

void PrintPreviewWindow::setMargin(bool left, int value)
{
    if (left)
        record_.setLeftMargin(value);
    else
        record_.setTopMargin(value);
    QLineEdit *box = left ? leftMarginEdit_ : topMarginEdit_;
    // The box is rewritten only when its text differs from the number; for example, " 120" becomes
    // "120". Text typed exactly as the number is left alone, and the cursor stays where it is.
    if (box->text() != QString::number(value))
        box->setText(QString::number(value));
    // The callback receives both margins every time, whichever one changed.
    if (marginsChanged)
        marginsChanged(record_.leftMargin(), record_.topMargin());
    sheet_->update();
}

void PrintPreviewWindow::marginEdited(bool left)
{
    // While a number is being typed ("-", or nothing yet) the margin waits;
    // a finished text that is not a number is refused when the box is left.
    if (auto v = parseMarginText((left ? leftMarginEdit_ : topMarginEdit_)->text()))
        setMargin(left, *v);
}

void PrintPreviewWindow::marginFinished(bool left)
{
    QLineEdit *box = left ? leftMarginEdit_ : topMarginEdit_;
    // A valid text was already applied by marginEdited while it was typed.
    if (parseMarginText(box->text()))
        return;
    prompter_.message(BadMarginText);
    // The box falls back to the last accepted margin, which the record still holds.
    box->setText(QString::number(left ? record_.leftMargin() : record_.topMargin()));
}

void PrintPreviewWindow::autoSetPrinterToggled(bool on)
{
    // The record changes before the callback, so the caller reads the new value.
    record_.setAutoSetPrinter(on);
    if (autoSetPrinterChanged)
        autoSetPrinterChanged(on);
}

void PrintPreviewWindow::colourFrames()
{
    for (int k = 1; k <= 5; ++k) {
        const bool chosen = k == chosen_;
        // The chosen mode is framed red and the others blue; the same choice is also stored as the
        // label's chosen property.
        feedPictures_[std::size_t(k - 1)]->setStyleSheet(
            QStringLiteral("QLabel { border: 3px solid %1; }").arg(chosen ? "red" : "blue"));
        feedPictures_[std::size_t(k - 1)]->setProperty("chosen", chosen);
    }
}

void PrintPreviewWindow::placeInstructionPicture(int dock)
{
    // The picture is removed from the grid first, so it never occupies two cells.
    mainArea_->removeWidget(instructionPicture_);
    switch (dock) {
    case FeedMode::Top:
        // Top puts the picture above the sheet, Left puts it in column 0, and any other dock puts
        // it in column 2; the sheet always stays at row 1, column 1.
        mainArea_->addWidget(instructionPicture_, 0, 1, Qt::AlignLeft | Qt::AlignTop);
        break;
    case FeedMode::Left:
        mainArea_->addWidget(instructionPicture_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
        break;
    default:
        mainArea_->addWidget(instructionPicture_, 1, 2, Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    instructionPicture_->show();
}

bool PrintPreviewWindow::showFeed(int k)
{
    const auto mode = feedMode(k);
    if (!mode)
        return false;
    // An unreadable picture returns before chosen_ changes, so the frames and the instruction text
    // stay as they were.
    const QString picturePath = appDir_.path(mode->picture);
    const auto picture = loadJpeg(picturePath);
    if (!picture) {
        prompter_.error(QStringLiteral("图片无法读取：%1").arg(picturePath));
        return false;
    }
    instructionPicture_->setPixmap(QPixmap::fromImage(
        picture->scaled(picture->size().boundedTo(InstructionPictureBound), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    placeInstructionPicture(mode->dock);
    chosen_ = k;
    colourFrames();
    QFile text(appDir_.path(mode->text));
    // The text file is decoded as GBK. A file that cannot be opened leaves the previous text in
    // place.
    if (text.open(QIODevice::ReadOnly))
        instructionText_->setPlainText(gbk::decode(text.readAll()));
    return true;
}

void PrintPreviewWindow::chooseFeed(int k)
{
    const auto mode = feedMode(k);
    if (!mode)
        return;

    // setChecked emits no clicked, so the record and its callback are updated through
    // autoSetPrinterToggled directly.
    autoSetPrinterBox_->setChecked(true);
    autoSetPrinterToggled(true);
    // The feed direction is stored first because the page size is read from the record right
    // after.
    record_.setFeedDirection(mode->feedDirection);
    if (feedDirectionChanged)
        feedDirectionChanged(mode->feedDirection);
    // The page the bill now prints on, fed this way.
    const QSize page = oneBillPageTenths(record_);
    sheet_->setSheetSize(page.width(), page.height());
    applyZoom();

    // A picture that cannot be shown skips the margin checks, although the feed direction and the
    // automatic set-up have already changed.
    if (!showFeed(k))
        return;
    // The checks start from the record's margins. Each accepted change goes through setMargin, so
    // the boxes, the callback and the sheet follow at once. The returned margins are not used,
    // because setMargin has already stored them.
    runFeedMarginChecks(
        k, {record_.leftMargin(), record_.topMargin()}, record_.paperWidth(), record_.paperHeight(),
        [this](const QString &question) { return prompter_.ask(question); },
        [this](bool left, int value, const QString &message) {
            setMargin(left, value);
            prompter_.message(message);
        });
}
