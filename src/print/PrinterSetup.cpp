#include "print/PrinterSetup.h"

#include "common/CommandError.h"

#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>

namespace {

// Qt's key for extra CUPS job options (PPK_CupsOptions in its private
// qcups_p.h); the CUPS print engine sends these pairs with the job.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

bool validPaperLength(int tenths) { return tenths > 0 && tenths <= 32767; }

} // namespace

QStringList withCupsOption(QStringList options, const QString &name, const QString &value)
{
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name) {
            options[i + 1] = value;
            return options;
        }
    }
    if (options.size() % 2 != 0)
        options.removeLast(); // a dangling name without value would shift every pair
    options << name << value;
    return options;
}

void requestManualFeed(QPrinter &printer)
{
    printer.setPaperSource(QPrinter::Manual);
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    QPrintEngine *engine = printer.printEngine();
    const QStringList options = engine->property(CupsOptionsKey).toStringList();
    engine->setProperty(CupsOptionsKey, withCupsOption(options, "ManualFeed", "True"));
}

void setUpTemplatePaper(QPrinter &printer, const TemplateRecord &record)
{
    const QString failure = QStringLiteral("Could not set printer copies");
    if (!printer.isValid())
        throw CommandError(failure);
    const int feed = record.feedDirection();
    if (feed != 0 && feed != 1)
        return;
    const int width = record.paperWidth();
    const int height = record.paperHeight();
    // The device takes lengths as 16-bit tenths of a millimetre; a size it
    // cannot take is refused rather than wrapped round.
    if (!validPaperLength(width) || !validPaperLength(height))
        throw CommandError(failure);

    // Qt turns a landscape page round, so the paper is given as it goes into
    // the printer: for vertical feed its short side first.
    const QSizeF paper = feed == 0 ? QSizeF(height / 10.0, width / 10.0) : QSizeF(width / 10.0, height / 10.0);
    const QPageSize size(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (!size.isValid() || !printer.setPageSize(size))
        throw CommandError(failure);
    if (!printer.setPageOrientation(feed == 0 ? QPageLayout::Landscape : QPageLayout::Portrait))
        throw CommandError(failure);
    requestManualFeed(printer);
}

void setUpA4Paper(QPrinter &printer, const TemplateRecord &record)
{
    const QString failure = QStringLiteral("打印机设置错误！");
    if (!printer.isValid())
        throw CommandError(failure);
    const int feed = record.feedDirection();
    if (feed != 0 && feed != 1)
        return;
    if (!printer.setPageSize(QPageSize(QPageSize::A4)))
        throw CommandError(failure);
    if (!printer.setPageOrientation(feed == 0 ? QPageLayout::Landscape : QPageLayout::Portrait))
        throw CommandError(failure);
}

bool fitsA4(const TemplateRecord &record)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // The page lies paperWidth across either way: on a landscape sheet the
    // long side runs across.
    const double across = record.feedDirection() == 0 ? a4.height() : a4.width();
    const double down = record.feedDirection() == 0 ? a4.width() : a4.height();
    return record.paperWidth() / 10.0 <= across && record.paperHeight() / 10.0 <= down;
}

void setPrinterForOneBill(QPrinter &printer, const TemplateRecord &record)
{
    if (fitsA4(record))
        setUpA4Paper(printer, record);
    else
        setUpTemplatePaper(printer, record);
}

QSize oneBillPageTenths(const TemplateRecord &record)
{
    const QSize a4Sideways(2970, 2100);
    const int feed = record.feedDirection();
    if ((feed == 0 || feed == 1) && fitsA4(record))
        return feed == 0 ? a4Sideways : a4Sideways.transposed();
    if (record.paperWidth() > 0 && record.paperHeight() > 0)
        return {record.paperWidth(), record.paperHeight()};
    return a4Sideways;
}
