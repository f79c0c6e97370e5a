/*
 * Builds the bill print preview dialog. It has a tool row for zoom, margin correction, automatic
 * paper set-up and calibration display, a help paragraph, and a strip of five clickable feed
 * pictures with their instruction text. Below these, a scrolled PreviewSheet paints the bill or
 * the calibration page. The sheet reads the record and the dialog's own bill_ by reference, so a
 * repaint is all it needs after a change. Tprint_dy writes margins, the automatic set-up flag and
 * the feed direction straight into the record, then tells the main window through its optional
 * hooks.
 */
#include "print/Tprint_dy.h"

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

// The constructor joins these pieces with no separator into one wrapped paragraph, so a break
// between pieces may fall mid-sentence.
const char *const HelpLines[] = {
    "提示：按照软件自动调整的参数打印时，可能打印结果仍有1厘米左右的偏差，这时以最后一位小写数字为准，如偏下5毫米，则上边距数值在原来的基础上减去50,反之则相反；如偏右4毫米",
    "则左边距的数值在原来的基础上减去40,反之，则相反调整。小写数字打印正确后，如其他内容有偏差，则可返回主界面，点击工具栏上的“解开移动锁定”按钮，这时，票据模板上的其他内容可",
    "用鼠标拖动，根据打印效果，进行相应移动即可。整个单据打印正确后，点击保存按钮，可将单据参数保存，下次不用调整。",
};

// The sheet's offset inside its canvas; the canvas minimum and the fit-zoom room both use twice
// these (20 × 8 pixels), so the margin shows on both sides.
constexpr int SheetLeft = 10;
constexpr int SheetTop = 4;
// Memo1's height limit comes from this too: 72 + 8 = 80 pixels.
const QSize FeedThumbSize(96, 72);
// The instruction picture stands beside the page: kept small enough to leave
// the page most of the window.
const QSize InstructionPictureBound(240, 240);

} // namespace

// --- the sheet ---

PreviewSheet::PreviewSheet(const DanJuCanShu &record, const BillContent &bill, QWidget *parent)
    : QWidget(parent), record_(record), bill_(bill)
{
    setObjectName("Panel1");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Both sizes start at 0, so the sheet has no size until setSheetSize is called, and paintEvent
    // skips a zero-size widget.
    resizeToSheet();
}

// Zoom and sheet size change the widget's size, so both resize and repaint; setShowCalibration
// only repaints, since what is shown does not change the size.
void PreviewSheet::setZoom(double f)
{
    f_ = f;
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

void PreviewSheet::setShowCalibration(bool on)
{
    calibration_ = on;
    update();
}

void PreviewSheet::resizeToSheet()
{
    // The canvas is kept at least the sheet plus SheetLeft and SheetTop on each side, so the
    // resizable scroll widget never shrinks below the sheet and scroll bars appear instead.
    const QSize px = previewSheetPixels(widthTenths_, heightTenths_, f_);
    setFixedSize(px);
    if (parentWidget())
        parentWidget()->setMinimumSize(px + QSize(SheetLeft * 2, SheetTop * 2));
}

void PreviewSheet::paintEvent(QPaintEvent *)
{
    if (width() == 0 || height() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Margins are read from the record at each paint, so the bill and the calibration page shift
    // together and setMargin only needs update().
    const auto mapping = DeviceMapping::preview(f_, record_.Left_Margin(), record_.Top_Margin());
    if (calibration_)
        paintCalibrationPage(painter, bill_, mapping, width(), height());
    else
        paintDrawList(painter, makeDrawList(bill_, mapping));
}

// --- the window ---

Tprint_dy::Tprint_dy(DanJuCanShu &record, const BillContent &bill, const AppDir &appDir, Prompter &prompter,
                     QWidget *parent)
    : QDialog(parent), record_(record), bill_(bill), appDir_(appDir), prompter_(prompter)
{
    setObjectName("Tprint_dy");
    setWindowTitle(QStringLiteral("票据打印预览"));

    auto *outer = new QVBoxLayout(this);

    // Tool row.
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("显示比例"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({FitZoomText, "25%", "50%", "75%", "100%"});
    ComboBox1->setCurrentText(DefaultZoomText);
    tools->addWidget(ComboBox1);
    tools->addWidget(new QLabel(QStringLiteral("位置校正："), this));
    tools->addWidget(new QLabel(QStringLiteral("左边距"), this));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName("Edit3");
    Edit3->setToolTip(QStringLiteral("水平方向整体移动距离，向左移动数值变小，向右数值变大（单位为0.1毫米）"));
    tools->addWidget(Edit3);
    tools->addWidget(new QLabel(QStringLiteral("上边距"), this));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName("Edit4");
    Edit4->setToolTip(QStringLiteral("垂直方向整体移动距离，向上移动数值变小，向下数值变大（单位为0.1毫米）"));
    tools->addWidget(Edit4);
    CheckBox1 = new QCheckBox(QStringLiteral("自动设置纸张"), this);
    CheckBox1->setObjectName("CheckBox1");
    tools->addWidget(CheckBox1);
    CalibrationBox = new QCheckBox(QStringLiteral("显示校准页"), this);
    CalibrationBox->setObjectName("CalibrationBox");
    CalibrationBox->setToolTip(QStringLiteral("显示每个打印项目的框和名称以及毫米刻度，与打印校准页相同"));
    tools->addWidget(CalibrationBox);
    BitBtn1 = new QPushButton(QStringLiteral("打印"), this);
    BitBtn1->setObjectName("BitBtn1");
    tools->addWidget(BitBtn1);
    BitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn2->setObjectName("BitBtn2");
    tools->addWidget(BitBtn2);
    tools->addStretch();
    outer->addLayout(tools);

    // Help text.
    QStringList help;
    for (const char *line : HelpLines)
        help << QString::fromUtf8(line);
    // One paragraph, wrapped to the window's width.
    auto *helpLabel = new QLabel(help.join(QString()), this);
    helpLabel->setObjectName("Label_help");
    helpLabel->setWordWrap(true);
    outer->addWidget(helpLabel);

    // Feed pictures and the instruction text.
    auto *strip = new QHBoxLayout;
    // The pictures are named Image2 to Image6 (k + 1), which leaves Image1 to the instruction
    // picture; the dialog filters their events so that a press reaches chooseFeed.
    for (int k = 1; k <= 5; ++k) {
        auto *pic = new QLabel(this);
        pic->setObjectName(QString("Image%1").arg(k + 1));
        pic->setPixmap(QPixmap::fromImage(drawFeedPicture(k, FeedThumbSize)));
        pic->installEventFilter(this);
        pic->setCursor(Qt::PointingHandCursor);
        feedPictures_[std::size_t(k - 1)] = pic;
        strip->addWidget(pic);
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(FeedThumbSize.height() + 8);
    strip->addWidget(Memo1, 1);
    outer->addLayout(strip);
    // With chosen_ still 0, every frame starts blue.
    colourFrames();

    // Instruction picture and the sheet.
    mainArea_ = new QGridLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->hide();
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    auto *canvas = new QWidget;
    // The sheet sits in a plain canvas at (SheetLeft, SheetTop) rather than being the scroll
    // widget itself, so resizeToSheet can size the canvas with a margin round it.
    sheet_ = new PreviewSheet(record_, bill_, canvas);
    sheet_->move(SheetLeft, SheetTop);
    ScrollBox1->setWidget(canvas);
    ScrollBox1->setWidgetResizable(true);
    // Filtering the scroll area lets its resizes re-fit the page while the zoom is set to fit.
    ScrollBox1->installEventFilter(this);
    mainArea_->addWidget(ScrollBox1, 1, 1);
    mainArea_->setRowStretch(1, 1);
    mainArea_->setColumnStretch(1, 1);
    outer->addLayout(mainArea_, 1);

    // Opening: margins and the automatic set-up as they are; the bill on the
    // page it prints on, with the picture of its feed direction.
    Edit3->setText(QString::number(record_.Left_Margin()));
    Edit4->setText(QString::number(record_.Top_Margin()));
    CheckBox1->setChecked(record_.Auto_SetPrinter());
    // The sheet takes its page size before any zoom is applied, because fitting depends on that
    // size.
    const QSize page = oneBillPageTenths(record_);
    sheet_->setSheetSize(page.width(), page.height());
    // openingFeedPicture gives 0 when no picture matches the record's direction, and then none is
    // marked as chosen; unlike chooseFeed, this changes nothing in the record.
    if (const int k = openingFeedPicture(record_.JinZhi_Fangxiang()))
        showFeed(k);
    // Also sets the print button's tooltip for the plain view.
    showCalibration(false);
    // Most of the screen, whatever the window system makes of a maximised
    // dialog; the page then scales to the room it gets.
    if (QScreen *s = screen())
        resize(s->availableGeometry().size() * 0.9);
    // Applied after the resize; any later resize of the scroll area re-fits through eventFilter.
    applyZoom();

    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { applyZoom(); });
    // textEdited fires only on typing, not on setText, so setMargin writing the box back does not
    // come round here again.
    connect(Edit3, &QLineEdit::textEdited, this, [this] { marginEdited(true); });
    connect(Edit4, &QLineEdit::textEdited, this, [this] { marginEdited(false); });
    connect(Edit3, &QLineEdit::editingFinished, this, [this] { marginFinished(true); });
    connect(Edit4, &QLineEdit::editingFinished, this, [this] { marginFinished(false); });
    // clicked, not toggled: chooseFeed's setChecked(true) does not reach this, so chooseFeed calls
    // autoSetPrinterToggled itself.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { autoSetPrinterToggled(on); });
    connect(CalibrationBox, &QCheckBox::toggled, this, [this](bool on) { showCalibration(on); });
    // Printing is left to the main window; with no hook set, the button does nothing.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (printRequested)
            printRequested();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void Tprint_dy::showCalibration(bool on)
{
    sheet_->setShowCalibration(on);
    // 打印 stays the main window's print command for the bill whatever the
    // sheet shows; the calibration page is printed from its own menu command.
    BitBtn1->setToolTip(on ? QStringLiteral("打印票据（校准页请用菜单“打印”中的“打印校准页”）")
                           : QStringLiteral("打印当前显示页面"));
}

void Tprint_dy::setBill(const BillContent &bill)
{
    // The sheet holds a reference to this member, so assigning to it and repainting is enough.
    bill_ = bill;
    sheet_->update();
}

bool Tprint_dy::eventFilter(QObject *watched, QEvent *event)
{
    // Only the scroll area's resizes count, and only while the zoom is set to fit; a fixed zoom
    // keeps its size.
    if (watched == ScrollBox1 && event->type() == QEvent::Resize && ComboBox1->currentText() == FitZoomText)
        applyZoom();
    // A press on any of the five feed pictures is consumed here and goes no further.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 5; ++k) {
            if (watched == feedPictures_[std::size_t(k - 1)]) {
                chooseFeed(k);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tprint_dy::applyZoom()
{
    if (ComboBox1->currentText() == FitZoomText) {
        // The room is the viewport less the sheet's margin on both sides; fitZoom scales the
        // page's tenths into it.
        const QSize room = ScrollBox1->maximumViewportSize() - QSize(SheetLeft * 2, SheetTop * 2);
        sheet_->setZoom(fitZoom(sheet_->sheetTenths(), room));
    } else if (auto f = zoomFactor(ComboBox1->currentText())) {
        sheet_->setZoom(*f);
    }
}

// The record is written first; the box is rewritten only when its text differs, so a box already
// showing the number keeps its cursor, and the hook always gets both margins.
void Tprint_dy::setMargin(bool left, int value)
{
    if (left)
        record_.set_Left_Margin(value);
    else
        record_.set_Top_Margin(value);
    QLineEdit *box = left ? Edit3 : Edit4;
    if (box->text() != QString::number(value))
        box->setText(QString::number(value));
    if (marginsChanged)
        marginsChanged(record_.Left_Margin(), record_.Top_Margin());
    sheet_->update();
}

void Tprint_dy::marginEdited(bool left)
{
    // While a number is being typed ("-", or nothing yet) the margin waits;
    // a finished text that is not a number is refused when the box is left.
    if (auto v = parseMarginText((left ? Edit3 : Edit4)->text()))
        setMargin(left, *v);
}

void Tprint_dy::marginFinished(bool left)
{
    QLineEdit *box = left ? Edit3 : Edit4;
    // A readable text was already applied while it was typed; only an unreadable one is reported
    // and replaced by the margin the record holds.
    if (parseMarginText(box->text()))
        return;
    prompter_.message(BadMarginText);
    box->setText(QString::number(left ? record_.Left_Margin() : record_.Top_Margin()));
}

void Tprint_dy::autoSetPrinterToggled(bool on)
{
    // The record changes before the hook runs, so the main window sees the new value.
    record_.set_Auto_SetPrinter(on);
    if (autoSetPrinterChanged)
        autoSetPrinterChanged(on);
}

void Tprint_dy::colourFrames()
{
    // Red marks the chosen picture and blue the others; the "chosen" property carries the same
    // state for code that reads widget properties.
    for (int k = 1; k <= 5; ++k) {
        const bool chosen = k == chosen_;
        feedPictures_[std::size_t(k - 1)]->setStyleSheet(
            QStringLiteral("QLabel { border: 3px solid %1; }").arg(chosen ? "red" : "blue"));
        feedPictures_[std::size_t(k - 1)]->setProperty("chosen", chosen);
    }
}

void Tprint_dy::placeInstructionPicture(int dock)
{
    // Taken out of the grid before being added again, so it sits in one cell only: the row above
    // the sheet for Top, the column left of it for Left, and the column right of it for any other
    // dock.
    mainArea_->removeWidget(Image1);
    switch (dock) {
    case FeedMode::Top:
        mainArea_->addWidget(Image1, 0, 1, Qt::AlignLeft | Qt::AlignTop);
        break;
    case FeedMode::Left:
        mainArea_->addWidget(Image1, 1, 0, Qt::AlignLeft | Qt::AlignTop);
        break;
    default:
        mainArea_->addWidget(Image1, 1, 2, Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    Image1->show();
}

bool Tprint_dy::showFeed(int k)
{
    // A k with no feed mode returns false silently; only an unreadable picture is reported as an
    // error.
    const auto mode = feedMode(k);
    if (!mode)
        return false;
    const QString picturePath = appDir_.path(mode->picture);
    const auto picture = loadJpeg(picturePath);
    if (!picture) {
        prompter_.error(QStringLiteral("图片无法读取：%1").arg(picturePath));
        return false;
    }
    // boundedTo only shrinks: a 600×400 picture fits 240×240 as 240×160, while a 200×150 one keeps
    // its size.
    Image1->setPixmap(QPixmap::fromImage(
        picture->scaled(picture->size().boundedTo(InstructionPictureBound), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    placeInstructionPicture(mode->dock);
    // chosen_ changes only once the picture has been read, so a failed feed leaves the earlier
    // choice framed red.
    chosen_ = k;
    colourFrames();
    // The text is decoded as GBK; if the file cannot be opened, Memo1 keeps the previous feed's
    // text.
    QFile text(appDir_.path(mode->text));
    if (text.open(QIODevice::ReadOnly))
        Memo1->setPlainText(gbk::decode(text.readAll()));
    return true;
}

void Tprint_dy::chooseFeed(int k)
{
    const auto mode = feedMode(k);
    if (!mode)
        return;

    // The choice is committed before the picture is shown: automatic set-up on, direction written
    // and announced, and the sheet resized. These changes stay even if showFeed fails, though the
    // margin checks are then skipped.
    CheckBox1->setChecked(true);
    autoSetPrinterToggled(true);
    record_.set_JinZhi_Fangxiang(mode->feedDirection);
    if (feedDirectionChanged)
        feedDirectionChanged(mode->feedDirection);
    // The page the bill now prints on, fed this way.
    const QSize page = oneBillPageTenths(record_);
    sheet_->setSheetSize(page.width(), page.height());
    applyZoom();

    if (!showFeed(k))
        return;
    // Each margin the checks change goes through setMargin, so the box, the record, the main
    // window and the sheet all follow before the check's message is shown.
    runFeedMarginChecks(
        k, {record_.Left_Margin(), record_.Top_Margin()}, record_.Paper_Width(), record_.Paper_Height(),
        [this](const QString &question) { return prompter_.ask(question); },
        [this](bool left, int value, const QString &message) {
            setMargin(left, value);
            prompter_.message(message);
        });
}
