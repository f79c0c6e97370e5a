// The bill register of 10 000 bills to PDF through QPrinter, against plain
// QPainter drawing the same texts line by line at fixed points into the same
// kind of document, page after page, with nothing laid out, elided or added.
// Run offscreen: ./bench_register
#include "common/Fonts.h"
#include "common/NumberFormat.h"
#include "print/BillRegister.h"
#include "support/OffscreenMain.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Prints a register of 10 000 generated bills to an A4 PDF and times it against drawing the same
// eight cells per line with a bare QPainter. prepare fills the shared static list of lines once,
// and both benchmarks read from that list. Each benchmark writes into its own temporary folder
// through a printer set up the same way. Each runs three iterations.
constexpr int Bills = 10000;

std::vector<billregister::Line> &lines()
{
    static std::vector<billregister::Line> all;
    return all;
}

void prepare()
{
    installSongFace();
    for (int i = 1; i <= Bills; ++i) {
        billregister::Line l;
        // The counter is zero-padded to five digits after the fixed prefix, e.g. i = 42 gives
        // "202612000042".
        l.serial = QStringLiteral("2026120%1").arg(i, 5, 10, QLatin1Char('0'));
        // Days cycle through 1 to 28, so every date is valid for December, e.g. i = 42 gives 42 %
        // 28 + 1 = 15.
        l.date = QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        l.billNumber = QString::number(10304000 + i);
        // Every fifth payee gets the long name, so the register meets wide cells as well as short
        // ones.
        l.payee = i % 5 == 0 ? QStringLiteral("某某市某某区第%1建筑安装工程有限责任公司驻外办事处").arg(i)
                             : QStringLiteral("收款单位%1").arg(i);
        l.amount = i * 123.45;
        l.purpose = QStringLiteral("材料款");
        l.operatorName = QStringLiteral("张会计");
        // Every seventeenth bill is voided, 588 of the 10 000, and only those carry a reason.
        l.voided = i % 17 == 0;
        if (l.voided)
            l.voidReason = QStringLiteral("卡纸");
        lines().push_back(l);
    }
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    // The page itself has no margins, so the only margin is the one the geometry supplies.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return printer;
}

void BM_Register(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("register.pdf"));
    for (auto _ : state)
        billregister::printRegister(*printer, {"示例贸易有限公司", "中国工商银行", "转账支票", "2026-12", true},
                                    lines());
}
BENCHMARK(BM_Register)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same cells, as texts at fixed points, the same number of lines a page.
void BM_PlainPainter(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("plain.pdf"));
    const billregister::Geometry g = billregister::geometryFor(printer->resolution(), printer->width(),
                                                               printer->height());
    const int perPage = g.linesPerPage();
    const int step = g.lineHeight;
    // The width inside both margins is split evenly over the eight cells each line draws.
    const int columnWidth = (g.pageWidth - 2 * g.margin) / 8;
    for (auto _ : state) {
        QPainter painter(printer.get());
        QFont font(QStringLiteral("宋体"));
        font.setPointSize(9);
        painter.setFont(font);
        int y = g.margin;
        for (int i = 0; i < Bills; ++i) {
            if (i > 0 && i % perPage == 0) {
                printer->newPage();
                y = g.margin;
            }
            const billregister::Line &l = lines()[i];
            const QString cells[] = {l.serial, l.date, l.billNumber, l.payee,
                                     numfmt::formatFloat(u"#,##0.00", l.amount), l.purpose, l.operatorName,
                                     l.voided ? l.voidReason : QString()};
            int x = g.margin;
            for (const QString &c : cells) {
                // Text is drawn at the bottom of the line's band, so the first line's text sits
                // below the top margin.
                painter.drawText(x, y + step, c);
                x += columnWidth;
            }
            y += step;
        }
        // Ending the painter finishes the PDF for this iteration.
        painter.end();
    }
}
BENCHMARK(BM_PlainPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreen(argc, argv, prepare);
}
