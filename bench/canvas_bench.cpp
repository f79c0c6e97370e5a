// Building the bill canvas, measured against the plain toolkit doing the least
// the canvas must do per editor: create a line edit on the panel, place it and
// show it. Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_canvas
#include "common/Prompter.h"
#include "editor/BillCanvas.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "support/CanvasHostWindow.h"
#include "support/SilentPrompter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The part of the main window the canvas fills, shown offscreen, with an
// application folder holding search.bmp.
struct Stage {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    SilentPrompter prompter{false};
    CanvasHostWindow stage{QSize(1000, 600)};
    CanvasHost &host = stage.host;
    std::unique_ptr<BillCanvas> canvas;

    Stage()
    {
        QFile picture(appDir.path("search.bmp"));
        if (picture.open(QIODevice::WriteOnly))
            picture.write(pickButtonBmp());
        canvas = std::make_unique<BillCanvas>(host, appDir, prompter);
    }
};

void fill(TemplateRecord &r, ItemGroup g, int count, int top, const QString &namePrefix)
{
    r.setCount(g, count);
    for (int k = 1; k <= count; ++k) {
        r.setRect(g, k, {(k * 23) % 950, top + (k / 40) * 20, 20 + k % 30, 18});
        r.setFont(g, k, {QStringLiteral("宋体"), 9 + k % 4});
        if (TemplateRecord::hasNames(g))
            r.setName(g, k, namePrefix + QString::number(k));
    }
}

void flagAll(TemplateRecord &r)
{
    for (int i = 1; i <= 62; ++i)
        r.setPrintFlag(i, true);
}

// Every group at the canvas's capacity: 2060 editors.
TemplateRecord fullRecord()
{
    TemplateRecord r;
    fill(r, ItemGroup::Payee, 60, 0, QStringLiteral("收款项目"));
    fill(r, ItemGroup::Remitter, 60, 40, QStringLiteral("汇款项目"));
    fill(r, ItemGroup::DigitBoxes1, 30, 80, {});
    fill(r, ItemGroup::DigitBoxes2, 30, 100, {});
    fill(r, ItemGroup::PasswordBoxes1, 30, 120, {});
    fill(r, ItemGroup::PasswordBoxes2, 30, 140, {});
    fill(r, ItemGroup::AttachedTable1, 30, 160, QStringLiteral("附表项目"));
    fill(r, ItemGroup::AttachedTable2, 30, 180, QStringLiteral("附表项目"));
    fill(r, ItemGroup::AttachedTable1DigitBoxes, 30, 200, {});
    fill(r, ItemGroup::AttachedTable2DigitBoxes, 30, 220, {});
    fill(r, ItemGroup::CapitalBoxes, 20, 240, {});
    r.setAttachedTable1Rows(10);
    r.setAttachedTable2Rows(20); // capped at 10 rows for items, 20 for digits
    r.setAttachedTable1Rows(20);
    r.setAttachedTable1RowSpace(60);
    r.setAttachedTable2RowSpace(60);
    r.setPayeePickSetCount(1);
    r.setPayeePickSetName(1, QStringLiteral("收款项目1"));
    flagAll(r);
    return r;
}

// A transfer cheque: stub and body, password boxes and one figure group.
TemplateRecord chequeRecord()
{
    TemplateRecord r;
    fill(r, ItemGroup::Payee, 14, 0, QStringLiteral("收款项目"));
    fill(r, ItemGroup::Remitter, 12, 60, QStringLiteral("汇款项目"));
    fill(r, ItemGroup::DigitBoxes1, 12, 120, {});
    fill(r, ItemGroup::PasswordBoxes1, 16, 140, {});
    flagAll(r);
    return r;
}

// A deposit slip with an attached table: 5 rows of 4 items and 10 digits.
TemplateRecord depositRecord()
{
    TemplateRecord r;
    fill(r, ItemGroup::Payee, 10, 0, QStringLiteral("收款项目"));
    fill(r, ItemGroup::Remitter, 10, 60, QStringLiteral("汇款项目"));
    fill(r, ItemGroup::DigitBoxes1, 11, 120, {});
    fill(r, ItemGroup::CapitalBoxes, 10, 140, {});
    fill(r, ItemGroup::AttachedTable1, 3, 160, QStringLiteral("附表项目"));
    fill(r, ItemGroup::AttachedTable1DigitBoxes, 8, 160, {});
    r.setAttachedTable1Rows(5);
    r.setAttachedTable1RowSpace(60);
    flagAll(r);
    return r;
}

// CPU time of this thread: the machine is shared, so wall time says little.
qint64 threadNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int editorCount(const BillCanvas &canvas)
{
    int n = 0;
    for (ItemGroup g : AllItemGroups)
        n += int(canvas.editors(g).size());
    return n;
}

// What a plain panel of editors costs: replace the last set by n new ones.
void plainLineEdits(QWidget *panel, std::vector<QLineEdit *> &edits, int n)
{
    for (QLineEdit *e : edits)
        delete e;
    edits.clear();
    for (int i = 0; i < n; ++i) {
        auto *e = new QLineEdit(panel);
        e->setGeometry((i * 23) % 950, (i / 40) * 20, 30, 18);
        e->show();
        edits.push_back(e);
    }
    QCoreApplication::processEvents();
}

// A build in the program is followed by the event loop: the widgets' posted
// events (polish, layout, paint) are part of what a build costs.
void buildCanvas(BillCanvas &canvas, TemplateRecord &record)
{
    canvas.rebuildCanvas(record);
    QCoreApplication::processEvents();
}

void BM_CanvasFullBuild(benchmark::State &state)
{
    Stage stage;
    TemplateRecord record = fullRecord();
    for (auto _ : state)
        buildCanvas(*stage.canvas, record);
    state.counters["editors"] = editorCount(*stage.canvas);
}
BENCHMARK(BM_CanvasFullBuild)->Unit(benchmark::kMillisecond);

void BM_PlainLineEdits(benchmark::State &state)
{
    Stage stage;
    TemplateRecord record = fullRecord();
    stage.canvas->rebuildCanvas(record);
    const int n = editorCount(*stage.canvas);
    stage.canvas->clearCanvas();
    std::vector<QLineEdit *> edits;
    for (auto _ : state)
        plainLineEdits(stage.host.billPanel, edits, n);
    state.counters["editors"] = n;
}
BENCHMARK(BM_PlainLineEdits)->Unit(benchmark::kMillisecond);

// Both in turn in the same process, so the ratio compares like with like
// (thread CPU time). The machine is shared, so the ratio of the fastest runs
// is reported beside the ratio of the means: interference only adds time.
void BM_CanvasOverPlain(benchmark::State &state)
{
    Stage stage;
    TemplateRecord record = fullRecord();
    stage.canvas->rebuildCanvas(record);
    const int n = editorCount(*stage.canvas);
    std::vector<QLineEdit *> edits;
    qint64 canvasNs = 0, plainNs = 0;
    qint64 canvasMin = std::numeric_limits<qint64>::max(), plainMin = canvasMin;
    for (auto _ : state) {
        stage.canvas->clearCanvas();
        QCoreApplication::processEvents();
        qint64 t = threadNs();
        buildCanvas(*stage.canvas, record);
        qint64 c = threadNs() - t;
        stage.canvas->clearCanvas();
        QCoreApplication::processEvents();
        t = threadNs();
        plainLineEdits(stage.host.billPanel, edits, n);
        qint64 p = threadNs() - t;
        for (QLineEdit *e : edits)
            delete e;
        edits.clear();
        QCoreApplication::processEvents();
        canvasNs += c;
        plainNs += p;
        canvasMin = std::min(canvasMin, c);
        plainMin = std::min(plainMin, p);
    }
    const double runs = double(state.iterations());
    state.counters["canvas_ms"] = double(canvasNs) / 1e6 / runs;
    state.counters["plain_ms"] = double(plainNs) / 1e6 / runs;
    state.counters["ratio"] = plainNs ? double(canvasNs) / double(plainNs) : 0.0;
    state.counters["canvas_min_ms"] = double(canvasMin) / 1e6;
    state.counters["plain_min_ms"] = double(plainMin) / 1e6;
    state.counters["min_ratio"] = double(canvasMin) / double(plainMin);
}
BENCHMARK(BM_CanvasOverPlain)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// Switching templates: the canvas of one typical bill replaced by another's.
void BM_SwitchTemplates(benchmark::State &state)
{
    Stage stage;
    TemplateRecord cheque = chequeRecord();
    TemplateRecord deposit = depositRecord();
    for (auto _ : state) {
        buildCanvas(*stage.canvas, cheque);
        buildCanvas(*stage.canvas, deposit);
    }
    stage.canvas->rebuildCanvas(cheque);
    state.counters["cheque_editors"] = editorCount(*stage.canvas);
    stage.canvas->rebuildCanvas(deposit);
    state.counters["deposit_editors"] = editorCount(*stage.canvas);
}
BENCHMARK(BM_SwitchTemplates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const char *name : {"宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name),
                                   {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
