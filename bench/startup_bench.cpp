// Start-up: the program started in a process of its own, offscreen, against a
// plain QMainWindow started the same way in the same run. The operator logs in
// between, so the program is timed as the two waits a clerk sees:
//   - from just before the process starts to the login dialog on screen (the
//     first moment the event loop is about to wait after the dialog's first
//     paint);
//   - from "登录" (pressed once the program has been idle for 300 ms with the
//     dialog up, as a person types) to the main window ready: the last moment
//     the loop was about to wait before a quiet spell of 300 ms, so the
//     window's first activation and first paint are in it.
// Also timed: the whole start with "登录" pressed at once (no time to type),
// and the plain window from process start to its first quiet moment.
// Each child reports its figures and its peak memory.
//
//   bench_startup [rounds]      (default 21 rounds of each, after one warm-up)
#include "app/MainWindow.h"
#include "common/AppFolderChoice.h"
#include "common/Fonts.h"
#include "store/OfficeData.h"
#include "support/SilentPrompter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFile>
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
#include <functional>
#include <vector>

static qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Moments in one child (monotonic clock, ns); started is given by the parent.
struct Timeline {
    qint64 started = 0;
    qint64 dialogShown = 0; // the login dialog painted and the loop idle
    qint64 pressed = 0;     // "登录" pressed
    qint64 loginDone = 0;   // the password checked, the dialog closed
};
static Timeline timeline;

// Catches the login dialog's first paint.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Calls then once, the first time the event loop has been quiet for 300 ms,
// with the last moment it was about to wait before that spell.
class QuietSpell : public QTimer {
public:
    QuietSpell(QObject *context, std::function<void(qint64)> then) : QTimer(context)
    {
        setSingleShot(true);
        setInterval(300);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            lastWait_ = nowNs();
            start();
        });
        connect(this, &QTimer::timeout, this, [this, then = std::move(then)] {
            disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
            then(lastWait_);
        });
    }

private:
    qint64 lastWait_ = 0;
};

// Logs the default operator in with the untouched login dialog; every other
// window at start (splash, reference, tips) is closed at once. With typing
// time the dialog runs as the program runs it and "登录" is pressed after the
// loop has been quiet for 300 ms; without, it is pressed at once.
class LoginPrompter : public SilentPrompter {
public:
    explicit LoginPrompter(bool typingTime) : typingTime_(typingTime) {}
    int exec(QDialog &d) override
    {
        if (d.objectName() != QLatin1String("loginDialog"))
            return QDialog::Rejected;
        auto *login = d.findChild<QPushButton *>(QStringLiteral("loginButton"));
        if (!typingTime_) {
            timeline.pressed = nowNs();
            login->click();
            timeline.loginDone = nowNs();
            return d.result();
        }
        FirstPaint paint;
        d.installEventFilter(&paint);
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &d, [&] {
            if (paint.painted && !timeline.dialogShown)
                timeline.dialogShown = nowNs();
        });
        new QuietSpell(&d, [login](qint64) {
            timeline.pressed = nowNs();
            login->click();
        });
        const int result = d.exec();
        timeline.loginDone = nowNs();
        return result;
    }

private:
    bool typingTime_;
};

// Reports the first moment the event loop had nothing left to do: the last
// time it was about to wait before a quiet spell of 300 ms (the window's own
// first activation, queued when it is shown, and its first paint come before
// it). Then the process ends without tearing anything down (the teardown is
// not start-up).
static void reportAtFirstIdle()
{
    new QuietSpell(qApp, [](qint64 lastWait) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const Timeline &t = timeline;
        auto since = [&t](qint64 at) { return static_cast<long long>(at ? at - t.started : 0); };
        std::printf("%lld %ld %lld %lld %lld\n", since(lastWait), usage.ru_maxrss, since(t.dialogShown),
                    since(t.pressed), static_cast<long long>(t.loginDone - t.pressed));
        std::fflush(stdout);
        _exit(0);
    });
}

// As main() does, with the login seam and the application folder given.
static int runProgram(int argc, char **argv, bool typingTime, const QString &folder)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zhipiao"));
    QApplication::setApplicationDisplayName(QStringLiteral("启衡支票打印软件"));
    installSongFace();
    LoginPrompter prompter(typingTime);
    OfficeData data(prompter);
    MainWindow window(AppDir(folder), prompter, data);
    window.showMaximized();
    reportAtFirstIdle();
    return app.exec();
}

static int runPlain(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.showMaximized();
    reportAtFirstIdle();
    return app.exec();
}

// One child's figures, in ms from its process start (0 when it has none).
struct Sample {
    double ready = 0;
    long peakKiB = 0;
    double dialogShown = 0;
    double pressed = 0;
    double login = 0; // the password check: from "登录" to the dialog closed
    double fromPress() const { return ready - pressed; }
};

// The children's screen: a desk's 1280 × 800, on which a maximized window is
// mapped at its final size, as a window manager does (the offscreen default
// is 800 × 800 with frames, narrower than the program's window, which made it
// lay out and paint twice).
static const char ScreenConfig[] = R"({ "windowFrameMargins": false,
  "screens": [ { "name": "desk", "x": 0, "y": 0, "width": 1280, "height": 800,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";

static bool runChild(const QString &kind, const QString &folder, Sample &sample)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + folder + "/screen.json");
    child.setProcessEnvironment(env);
    const qint64 started = nowNs();
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--child"), kind, QString::number(started), folder});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5)
        return false;
    sample.ready = fields[0].toLongLong() / 1e6;
    sample.peakKiB = fields[1].toLong();
    sample.dialogShown = fields[2].toLongLong() / 1e6;
    sample.pressed = fields[3].toLongLong() / 1e6;
    sample.login = fields[4].toLongLong() / 1e6;
    return true;
}

static double median(const std::vector<Sample> &samples, double (*figure)(const Sample &))
{
    std::vector<double> values;
    for (const Sample &s : samples)
        values.push_back(figure(s));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

static double peakMiB(const std::vector<Sample> &samples)
{
    long peak = 0;
    for (const Sample &s : samples)
        peak = std::max(peak, s.peakKiB);
    return peak / 1024.0;
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        timeline.started = QByteArray(argv[3]).toLongLong();
        int childArgc = 1;
        if (qstrcmp(argv[2], "plain") == 0)
            return runPlain(childArgc, argv);
        return runProgram(childArgc, argv, qstrcmp(argv[2], "typing") == 0, QString::fromLocal8Bit(argv[4]));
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
    QFile screen(dir.filePath(QStringLiteral("screen.json")));
    if (!screen.open(QIODevice::WriteOnly) || screen.write(ScreenConfig) != qint64(sizeof ScreenConfig - 1)) {
        std::fprintf(stderr, "cannot write the screen's settings\n");
        return 1;
    }
    screen.close();
    const QStringList kinds = {QStringLiteral("plain"), QStringLiteral("typing"), QStringLiteral("atonce")};
    for (const QString &kind : kinds) {
        Sample warm;
        if (!runChild(kind, dir.path(), warm)) {
            std::fprintf(stderr, "the %s child failed to start\n", qPrintable(kind));
            return 1;
        }
    }
    std::vector<Sample> runs[3];
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 3; ++k) {
            Sample s;
            if (!runChild(kinds[k], dir.path(), s)) {
                std::fprintf(stderr, "the %s child failed\n", qPrintable(kinds[k]));
                return 1;
            }
            runs[k].push_back(s);
        }
    }
    const auto &plain = runs[0], &typing = runs[1], &atOnce = runs[2];
    const double base = median(plain, [](const Sample &s) { return s.ready; });
    const double dialog = median(typing, [](const Sample &s) { return s.dialogShown; });
    const double fromPress = median(typing, [](const Sample &s) { return s.fromPress(); });
    const double check = median(typing, [](const Sample &s) { return s.login; });
    const double whole = median(atOnce, [](const Sample &s) { return s.ready; });
    const double wholeCheck = median(atOnce, [](const Sample &s) { return s.login; });
    std::printf("start-up, %d runs of each, medians\n", rounds);
    std::printf("  plain QMainWindow, start to its first quiet moment  : %6.1f ms, peak memory %5.1f MiB\n", base,
                peakMiB(plain));
    std::printf("  the program, start to the login dialog on screen    : %6.1f ms = %.2fx\n", dialog, dialog / base);
    std::printf("  the program, 登录 to the main window ready          : %6.1f ms = %.2fx (the password check %.1f ms)\n",
                fromPress, fromPress / base, check);
    std::printf("  peak memory of the program                          : %5.1f MiB\n", peakMiB(typing));
    std::printf("  登录 pressed at once, start to the main window ready : %6.1f ms = %.2fx (the password check %.1f ms)\n",
                whole, whole / base, wholeCheck);
    return 0;
}
