// Printing bills to PDF through QPrinter: one bill, and the print-all loop
// over 10, 100 and 1000 records (time per bill should stay flat). Measured
// against the plain toolkit drawing the same texts at fixed points into the
// same kind of document, which is the least any printing must do.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_print
#include "print/PrintEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A cheque as it is usually filled in: payee and remitter items, the
// password, the amount in figure boxes and capitals.
BillContent typicalBill(int serial)
{
    BillContent bill;
    auto add = [&](ItemGroup g, const QString &text, int left, int top, int size, int width = 150) {
        BillItem it;
        it.text = text;
        it.rect = QRect(left, top, width, 21);
        it.font = QFont("AR PL UMing CN");
        it.font.setPointSize(size);
        bill.items(g).append(it);
    };
    add(ItemGroup::Payee, QStringLiteral("北京某某商贸有限公司%1").arg(serial), 120, 80, 12, 260);
    add(ItemGroup::Payee, QStringLiteral("0200001234567890%1").arg(serial), 120, 110, 12);
    add(ItemGroup::Payee, QStringLiteral("工商银行北京分行营业部"), 120, 140, 12);
    add(ItemGroup::Payee, QStringLiteral("货款"), 120, 170, 12);
    add(ItemGroup::Remitter, QStringLiteral("上海某某实业有限公司"), 420, 80, 12);
    add(ItemGroup::Remitter, QStringLiteral("二〇二四年"), 420, 20, 12);
    for (int k = 0; k < 6; ++k)
        add(ItemGroup::PasswordBoxes1, QString::number((serial + k) % 10), 400 + 14 * k, 200, 12, 12);
    const QString digits = QStringLiteral("￥1234567.89").remove('.');
    for (int k = 0; k < digits.size(); ++k)
        add(ItemGroup::DigitBoxes1, digits.mid(k, 1), 430 + 14 * k, 140, k == 0 ? 9 : 12, 12);
    const QString capitals = QStringLiteral("壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分");
    add(ItemGroup::CapitalBoxes, capitals, 150, 230, 12, 400);
    return bill;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QSizeF(171, 80), QPageSize::Millimeter, "Bill", QPageSize::ExactMatch));
    return printer;
}

void BM_PrintOneBill(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("bill.pdf"));
    const BillContent bill = typicalBill(1);
    for (auto _ : state)
        printBill(*printer, bill, 0, 0);
}
BENCHMARK(BM_PrintOneBill)->Unit(benchmark::kMillisecond);

// The same texts drawn straight with QPainter at fixed points: no draw list,
// no wrapping, no mapping.
void BM_PlainQtOneBill(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("plain.pdf"));
    const DrawList list = makeDrawList(typicalBill(1), DeviceMapping::printer(1200, 1200, 0, 0));
    for (auto _ : state) {
        QPainter painter(printer.get());
        for (const DrawText &t : list) {
            painter.setFont(t.font);
            painter.drawText(t.pos, t.text);
        }
    }
}
BENCHMARK(BM_PlainQtOneBill)->Unit(benchmark::kMillisecond);

void BM_PrintAll(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath("bill.pdf"));
    const int count = int(state.range(0));
    for (auto _ : state) {
        printAll(*printer, count, [&](int i) {
            // Each record is its own document; a few files in turn keep the
            // disk use small while every bill is still written out.
            printer->setOutputFileName(dir.filePath(QString("bill%1.pdf").arg(i % 16)));
            return typicalBill(i);
        }, 0, 0);
    }
    // Seconds per bill (shown with its SI prefix: 7m is 7 ms).
    state.counters["per_bill"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintAll)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
