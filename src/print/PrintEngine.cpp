/*
 * Turns a bill into a printer draw list and prints it. printerDrawList moves the printer's origin
 * to its printable area and maps the bill at the printer's logical resolution. offPageItems
 * measures each text of that list against the same page. printPage wraps one painter session,
 * starts it from startPage's reset state and throws CommandError when the session cannot begin or
 * end. printBill, printDrawList and printAll all print through printPage.
 */
#include "print/PrintEngine.h"

#include "common/CommandError.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

void paintDrawList(QPainter &painter, const DrawList &list)
{
    for (const DrawText &t : list) {
        painter.setFont(t.font);
        const int ascent = painter.fontMetrics().ascent();
        // Positions are top-left corners while drawText takes a baseline, so the ascent of the
        // font just set is added. With a 20-pixel ascent, a text at (100,50) is drawn on the
        // baseline at (100,70).
        painter.drawText(t.pos + QPoint(0, ascent), t.text);
    }
}

namespace {

QString printerLabel(const QPrinter &printer)
{
    // For the error messages, file output is named by its file name and any other output by the
    // printer's name.
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName();
}

} // namespace

void usePrintableArea(QPrinter &printer)
{
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    // Setting the margins to the layout's minimum margins, in the layout's own units, makes the
    // printable area the paint device.
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

DrawList printerDrawList(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin)
{
    usePrintableArea(printer);
    const auto mapping = DeviceMapping::printer(printer.logicalDpiX(), printer.logicalDpiY(), leftMargin, topMargin);
    return makeDrawList(bill, mapping);
}

QStringList offPageItems(QPrinter &printer, const DrawList &list, const BillContent &bill)
{
    // The page starts at 0,0 because the origin already sits at the printable area's corner.
    const QRect page(0, 0, printer.width(), printer.height());
    QStringList names;
    for (const DrawText &t : list) {
        // Metrics are taken on the printer, so widths follow its resolution rather than the
        // screen's.
        const QFontMetrics metrics(t.font, &printer);
        // The box is the text's advance wide and the font's height tall. Any part outside the
        // page, including a negative position, marks the item.
        const QRect box(t.pos, QSize(metrics.horizontalAdvance(t.text), metrics.height()));
        if (page.contains(box))
            continue;
        const QString name = itemLabel(bill, t.group, t.item);
        // Several texts belonging to one item give only one name.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

void printBill(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin)
{
    printDrawList(printer, printerDrawList(printer, bill, leftMargin, topMargin));
}

void printDrawList(QPrinter &printer, const DrawList &list)
{
    printPage(printer, [&list](QPainter &painter) { paintDrawList(painter, list); });
}

void startPage(QPainter &painter)
{
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QFont());
    // A printer's paint engine outlives its jobs and keeps the pen and brush
    // the last one used (the calibration page's blue frames), while a new
    // painter takes the engine to hold its own black defaults and sends none
    // of them: the whole state is sent again before the first thing drawn.
    if (QPaintEngine *engine = painter.paintEngine())
        engine->setDirty(QPaintEngine::AllDirty);
}

void printPage(QPrinter &printer, const std::function<void(QPainter &)> &paint)
{
    QPainter painter;
    // When begin fails nothing is painted, and the exception names the output.
    if (!painter.begin(&printer))
        throw CommandError(QStringLiteral("打印机错误：无法开始打印 %1").arg(printerLabel(printer)));
    startPage(painter);
    paint(painter);
    // When end fails the job did not complete, and the throw keeps callers from writing back.
    if (!painter.end())
        throw CommandError(QStringLiteral("打印机错误：打印未能完成 %1").arg(printerLabel(printer)));
}

void printAll(QPrinter &printer, int count, const std::function<BillContent(int)> &billAt, int leftMargin,
              int topMargin, const std::function<void(int, const DrawList &)> &printed)
{
    for (int i = 0; i < count; ++i) {
        // billAt runs before the draw list is made, so a printer it retargets is the one that is
        // measured.
        const DrawList list = printerDrawList(printer, billAt(i), leftMargin, topMargin);
        printDrawList(printer, list);
        if (printed)
            printed(i, list);
    }
}
