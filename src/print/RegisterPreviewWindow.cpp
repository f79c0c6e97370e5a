/*
 * Shows a bill register one A4 page at a time, and prints it or saves it as PDF. The constructor
 * lays the register out once: it takes the page geometry for A4 at PreviewDpi and splits the lines
 * into pages with billregister::paginate. showPage then renders the chosen page into an image
 * shown in a scrolled label. print lends the shared printer an A4 layout for the length of the
 * dialog and job, and saveas writes through pdffile::printWhole. Both report failures through the
 * Prompter and record in lastOutput_ where the output went.
 */
#include "print/RegisterPreviewWindow.h"
#include "print/PdfFile.h"

#include "common/ChooserFolders.h"
#include "common/CommandError.h"
#include "common/Prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The preview draws at a screen-like resolution; the layout is the same at
// any resolution, since every size is in millimetres.
constexpr int PreviewDpi = 96;
constexpr double A4WidthMm = 210, A4HeightMm = 297;

// Rounds to the nearest pixel: A4's 210 mm gives 210 × 96 / 25.4 = 793.7, so 794 pixels, and 297
// mm gives 1122.5, so 1123.
int mmToPixels(double mm)
{
    return static_cast<int>(mm * PreviewDpi / 25.4 + 0.5);
}

} // namespace

RegisterPreviewWindow::RegisterPreviewWindow(billregister::Heading heading, std::vector<billregister::Line> lines,
                                             QPrinter &printer, Prompter &prompter, const AppDir &appDir,
                                             QWidget *parent)
    : QDialog(parent), heading_(std::move(heading)), lines_(std::move(lines)), printer_(printer), prompter_(prompter),
      appDir_(appDir)
{
    setObjectName(QStringLiteral("registerPreview"));
    setWindowTitle(QStringLiteral("票据登记簿预览"));
    // The geometry and the pagination are fixed for the dialog's life, computed once from the
    // lines handed in; showPage only picks among pages_.
    geometry_ = billregister::geometryFor(PreviewDpi, mmToPixels(A4WidthMm), mmToPixels(A4HeightMm));
    pages_ = billregister::paginate(lines_, geometry_.linesPerPage());

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    previousButton_ = new QPushButton(QStringLiteral("上一页"), this);
    previousButton_->setObjectName(QStringLiteral("previousButton"));
    nextButton_ = new QPushButton(QStringLiteral("下一页"), this);
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("pagePosition"));
    auto *printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    auto *pdfButton = new QPushButton(QStringLiteral("保存PDF"), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QWidget *w : std::initializer_list<QWidget *>{previousButton_, nextButton_, position_, printButton, pdfButton,
                                                       closeButton})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);

    auto *scroll = new QScrollArea(this);
    sheet_ = new QLabel;
    sheet_->setObjectName(QStringLiteral("registerSheet"));
    scroll->setWidget(sheet_);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);

    connect(previousButton_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { saveas(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The width is the 794-pixel A4 page plus 60; the height starts at 760 whatever the page.
    resize(mmToPixels(A4WidthMm) + 60, 760);
    // The position label and the button states stay blank until showPage first runs, so page 0 is
    // shown here.
    showPage(0);
}

void RegisterPreviewWindow::showPage(int index)
{
    // Out-of-range requests land on the first or last page: index 5 with 3 pages shows page_ 2,
    // the third.
    page_ = std::clamp(index, 0, pageCount() - 1);
    QImage image(geometry_.pageWidth, geometry_.pageHeight, QImage::Format_RGB32);
    // Stamps 96 dpi as dots per metre (96 / 0.0254 ≈ 3779.5, so 3780), so that text sized in
    // points on this image scales as at PreviewDpi.
    image.setDotsPerMeterX(static_cast<int>(PreviewDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(PreviewDpi / 0.0254 + 0.5));
    // Filled first because a new Format_RGB32 image holds undefined pixels.
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that it has finished with the image before the
        // image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        billregister::paintPage(painter, geometry_, heading_, lines_, pages_, page_);
    }
    sheet_->setPixmap(QPixmap::fromImage(image));
    sheet_->adjustSize();
    // Shown one-based: page_ 0 of 3 reads 第 1 页 共 3 页.
    position_->setText(QStringLiteral("第 %1 页 共 %2 页").arg(page_ + 1).arg(pageCount()));
    // Each button is disabled at its end of the register, so the clamp above is reached only
    // through direct calls.
    previousButton_->setEnabled(page_ > 0);
    nextButton_->setEnabled(page_ + 1 < pageCount());
}

void RegisterPreviewWindow::print()
{
    // The printer is the bills' own: it shows A4 in its dialog and gets the
    // bill's paper back afterwards, whatever happens.
    const QPageLayout billPaper = printer_.pageLayout();
    // The guard puts the saved layout back on every way out below, including a false from
    // setupPrinter and a caught CommandError.
    const auto restore = qScopeGuard([&] { printer_.setPageLayout(billPaper); });
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // When setupPrinter returns false, nothing prints and lastOutput_ keeps its earlier value.
    if (!prompter_.setupPrinter(printer_))
        return;
    try {
        billregister::printRegister(printer_, heading_, lines_);
    } catch (const CommandError &e) {
        prompter_.error(e.text());
        return;
    }
    // A printer writing to a file reports that file with native separators; otherwise the
    // printer's name is recorded.
    const QString file = printer_.outputFileName();
    lastOutput_ = file.isEmpty() ? printer_.printerName() : QDir::toNativeSeparators(file);
}

void RegisterPreviewWindow::saveas()
{
    const QString purpose = QStringLiteral("register");
    // The chooser starts in the folder remembered for the "register" purpose; an empty path means
    // no file was chosen and nothing happens.
    const QString path = prompter_.saveFileName(QStringLiteral("保存票据登记簿"), QStringLiteral("PDF文件 (*.pdf)"),
                                                chooserfolders::folderFor(appDir_, purpose));
    if (path.isEmpty())
        return;
    // The folder is remembered as soon as a path is chosen, even if writing then fails.
    chooserfolders::remember(appDir_, purpose, path);
    // Written whole or not at all: a register that fails half-way leaves an
    // older file of that name as it was.
    try {
        // A failure text returned by printWhole and a CommandError thrown while painting are
        // reported separately; in both cases lastOutput_ is left as it was.
        const auto failed = pdffile::printWhole(path, [this](QPrinter &pdf) {
            billregister::printRegister(pdf, heading_, lines_);
        });
        if (failed) {
            prompter_.error(QStringLiteral("票据登记簿未能保存：%1").arg(*failed));
            return;
        }
    } catch (const CommandError &e) {
        prompter_.error(e.text());
        return;
    }
    lastOutput_ = QDir::toNativeSeparators(path);
}
