#include "print/PrintEngine.h"

#include "common/CommandError.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

void paintDrawList(QPainter &painter, const DrawList &list)
{
    for (const DrawText &t : list) {
        painter.setFont(t.font);
        const int ascent = painter.fontMetrics().ascent();
        painter.drawText(t.pos + QPoint(0, ascent), t.text);
    }
}

namespace {

QString printerLabel(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName();
}

} // namespace

void Printzipiao(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin)
{
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());

    QPainter painter;
    if (!painter.begin(&printer))
        throw CommandError(QStringLiteral("打印机错误：无法开始打印 %1").arg(printerLabel(printer)));
    const auto mapping = DeviceMapping::printer(printer.logicalDpiX(), printer.logicalDpiY(), leftMargin, topMargin);
    paintDrawList(painter, makeDrawList(bill, mapping));
    if (!painter.end())
        throw CommandError(QStringLiteral("打印机错误：打印未能完成 %1").arg(printerLabel(printer)));
}

void printAll(QPrinter &printer, int count, const std::function<BillContent(int)> &billAt, int leftMargin,
              int topMargin)
{
    for (int i = 0; i < count; ++i)
        Printzipiao(printer, billAt(i), leftMargin, topMargin);
}
