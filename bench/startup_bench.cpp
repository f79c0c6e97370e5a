// Start-up: the program started in a process of its own, offscreen, until the
// first idle moment after its main window is shown (the default operator
// logged in, the last template loaded), against a plain QMainWindow started
// the same way in the same run. Each child reports the time from just before
// its process was started to that moment, and its peak memory.
//
//   bench_startup [rounds]      (default 21 rounds of each, after one warm-up)
#include "app/Tmain.h"
#include "common/AppFolderChoice.h"
#include "common/Fonts.h"
#include "store/TDataModule1.h"
#include "support/SilentPrompter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

static qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Logs the default operator in with the untouched login dialog; every other
// window at start (splash, reference, tips) is closed at once. The time the
// login takes (the password's slow hash checked) is kept apart.
class LoginPrompter : public SilentPrompter {
public:
    int exec(QDialog &d) override
    {
        if (d.objectName() != QLatin1String("khdlw"))
            return QDialog::Rejected;
        const qint64 pressed = nowNs();
        d.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        loginNs += nowNs() - pressed;
        return d.result();
    }
    static inline qint64 loginNs = 0;
};

// Reports the first moment the event loop had nothing left to do: the last
// time it was about to wait before a quiet spell of 300 ms (the window's own
// first activation, queued when it is shown, and its first paint come before
// it). Then the process ends without tearing anything down (the teardown is
// not start-up).
static void reportAtFirstIdle(qint64 startedNs)
{
    static qint64 lastWait = 0;
    auto *quiet = new QTimer;
    quiet->setSingleShot(true);
    quiet->setInterval(300);
    QObject::connect(quiet, &QTimer::timeout, [startedNs] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %ld %lld\n", static_cast<long long>(lastWait - startedNs), usage.ru_maxrss,
                    static_cast<long long>(LoginPrompter::loginNs));
        std::fflush(stdout);
        _exit(0);
    });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [quiet] {
        lastWait = nowNs();
        quiet->start();
    });
}

// As main() does, with the login seam and the application folder given.
static int runProgram(int argc, char **argv, qint64 startedNs, const QString &folder)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zhipiao"));
    QApplication::setApplicationDisplayName(QStringLiteral("启衡支票打印软件"));
    installSongFace();
    LoginPrompter prompter;
    TDataModule1 data(prompter);
    Tmain window(AppDir(folder), prompter, data);
    window.showMaximized();
    reportAtFirstIdle(startedNs);
    return app.exec();
}

static int runPlain(int argc, char **argv, qint64 startedNs)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.showMaximized();
    reportAtFirstIdle(startedNs);
    return app.exec();
}

struct Sample {
    double ms = 0;
    long peakKiB = 0;
    double loginMs = 0;
};

static bool runChild(const QString &kind, const QString &folder, Sample &sample)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    const qint64 started = nowNs();
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--child"), kind, QString::number(started), folder});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    sample.ms = fields[0].toLongLong() / 1e6;
    sample.peakKiB = fields[1].toLong();
    sample.loginMs = fields[2].toLongLong() / 1e6;
    return true;
}

static Sample median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(), [](const Sample &a, const Sample &b) { return a.ms < b.ms; });
    Sample m = samples[samples.size() / 2];
    long peak = 0;
    for (const Sample &s : samples)
        peak = std::max(peak, s.peakKiB);
    m.peakKiB = peak;
    return m;
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        const qint64 started = QByteArray(argv[3]).toLongLong();
        int childArgc = 1;
        if (qstrcmp(argv[2], "plain") == 0)
            return runPlain(childArgc, argv, started);
        return runProgram(childArgc, argv, started, QString::fromLocal8Bit(argv[4]));
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    // One application folder, laid out from the shipped files; the warm-up
    // start makes its database, as the first start on a desk does.
    QTemporaryDir dir;
    const QString error = copyMissingFiles(QStringLiteral(ZP_ASSETS_DIR), dir.path());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Sample warm;
    if (!runChild(QStringLiteral("real"), dir.path(), warm) || !runChild(QStringLiteral("plain"), dir.path(), warm)) {
        std::fprintf(stderr, "a child failed to start\n");
        return 1;
    }
    std::vector<Sample> real, plain;
    for (int i = 0; i < rounds; ++i) {
        Sample a, b;
        if (!runChild(QStringLiteral("plain"), dir.path(), a) || !runChild(QStringLiteral("real"), dir.path(), b)) {
            std::fprintf(stderr, "a child failed\n");
            return 1;
        }
        plain.push_back(a);
        real.push_back(b);
    }
    const Sample r = median(real), p = median(plain);
    std::printf("start-up to the first idle moment after the main window is shown, %d runs each\n", rounds);
    std::printf("  plain QMainWindow : median %7.1f ms, peak memory %6.1f MiB\n", p.ms, p.peakKiB / 1024.0);
    std::printf("  the program       : median %7.1f ms, peak memory %6.1f MiB\n", r.ms, r.peakKiB / 1024.0);
    std::printf("  ratio             : %.2fx\n", r.ms / p.ms);
    // The login's part, from the same runs: what the window costs apart from it.
    std::vector<double> rest, login;
    for (const Sample &s : real) {
        rest.push_back(s.ms - s.loginMs);
        login.push_back(s.loginMs);
    }
    std::sort(rest.begin(), rest.end());
    std::sort(login.begin(), login.end());
    const double restMs = rest[rest.size() / 2];
    std::printf("  of which login    : median %7.1f ms (the password check)\n", login[login.size() / 2]);
    std::printf("  without the login : median %7.1f ms, ratio %.2fx\n", restMs, restMs / p.ms);
    return 0;
}
