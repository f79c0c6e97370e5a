#pragma once
#include <QApplication>

#include <benchmark/benchmark.h>

// The body of main for the benchmarks that need widgets: offscreen, so they run
// without a display, and with prepare (the data laid out) done before any
// benchmark starts, whichever of them the filter picks, so that a failing
// set-up stops the run before any result.
template <class Prepare>
int runOffscreen(int argc, char **argv, Prepare prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
