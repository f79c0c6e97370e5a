#include "support/TestServer.h"
#include "support/HostProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

QString findServerBinaries()
{
    if (underWine()) {
        const HostRun found = runHostProgram(
            "sh", {"-c", "dirname \"$(readlink -f \"$(command -v initdb || ls -d /usr/lib/postgresql/*/bin/initdb | tail -1)\")\""},
            10000);
        return found.ok ? found.output.trimmed() : QString();
    }
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty()) {
        const QString dir = QFileInfo(QFileInfo(initdb).canonicalFilePath()).absolutePath();
        if (QFileInfo::exists(dir + QStringLiteral("/pg_ctl")) && QFileInfo::exists(dir + QStringLiteral("/postgres")))
            return dir;
    }
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &v : versions) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo::exists(dir + QStringLiteral("/initdb")) && QFileInfo::exists(dir + QStringLiteral("/pg_ctl")))
            return dir;
    }
    return {};
}

// The server is the Linux machine's: a Linux test program's, or under Wine
// the host's when asked for (scripts/windows/test.sh server).
bool hostHasServer()
{
#ifdef _WIN32
    return underWine() && qEnvironmentVariable("ZP_WIN_SERVER") == QLatin1String("1");
#else
    return true;
#endif
}

bool runningAsRoot()
{
#ifdef _WIN32
    const HostRun id = runHostProgram("id", {"-u"}, 10000);
    return id.ok && id.output.trimmed() == "0";
#else
    return geteuid() == 0;
#endif
}

} // namespace

TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
{
    if (!hostHasServer()) {
        reason_ = QStringLiteral("the Windows build's tests run a server only under Wine, with scripts/windows/test.sh server");
        return;
    }
    bin_ = findServerBinaries();
    if (bin_.isEmpty()) {
        reason_ = QStringLiteral("PostgreSQL server binaries (initdb, pg_ctl) not found: install the postgresql package");
        return;
    }
    // A short path: the socket's name must fit in a Unix socket address.
    if (underWine()) {
        const HostRun made = runHostProgram("mktemp", {"-d", "/tmp/zp-pg-wine-XXXXXX"}, 10000);
        root_ = made.output.trimmed();
    } else {
        QTemporaryDir dir(QStringLiteral("/tmp/zp-pg-XXXXXX"));
        dir.setAutoRemove(false);
        root_ = dir.path();
    }
    // The server refuses to run as root: it runs as the postgres user then.
    asPostgres_ = runningAsRoot();
    if (asPostgres_ && !run({QStringLiteral("chown"), QStringLiteral("postgres"), root_})) {
        reason_ = QStringLiteral("cannot hand the server folder to the postgres user");
        return;
    }
    // Whatever way this program ends, even by a crash, a watchman stops the
    // server and removes its folder once the program is gone. (Under Wine
    // the program's Unix process is not known here; scripts/windows/test.sh
    // stops what a test program left.)
    if (!underWine()) {
        const QString stop = (asPostgres_ ? QStringLiteral("runuser -u postgres -- ") : QString())
            + QStringLiteral("'%1/pg_ctl' -D '%2/data' -m immediate -w stop").arg(bin_, root_);
        QProcess::startDetached(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                                "[ -f '%2/data/postmaster.pid' ] && %3 >/dev/null 2>&1; rm -rf '%2'")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(root_, stop)});
    }
    QString out;
    if (!run({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), root_ + QStringLiteral("/data"),
              QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             &out)) {
        reason_ = QStringLiteral("initdb failed: ") + out;
        return;
    }
    start();
}

TestServer::~TestServer()
{
    stop();
    if (root_.isEmpty())
        return;
    if (underWine())
        run({QStringLiteral("rm"), QStringLiteral("-rf"), root_});
    else
        QDir(root_).removeRecursively();
}

bool TestServer::run(const QStringList &command, QString *output)
{
    QStringList args = command;
    QString program = args.takeFirst();
    if (asPostgres_ && program != QLatin1String("chown") && program != QLatin1String("rm")) {
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        args.prepend(QStringLiteral("postgres"));
        args.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    const HostRun done = runHostProgram(program, args, 120000, root_);
    if (output)
        *output = done.output;
    return done.ok;
}

void TestServer::start()
{
    if (running_ || bin_.isEmpty())
        return;
    // Only a Unix socket in the server's own folder; no network at all. A
    // Windows program cannot reach that socket: under Wine the server
    // listens on the loopback address, on a port of this program's.
    // A port taken by another program makes the first start fail: the next
    // one is tried, until the server has a port of its own.
    const bool choosePort = underWine() && port_ == 0;
    if (choosePort)
        port_ = 20000 + int(QCoreApplication::applicationPid() % 20000);
    QString out;
    for (int attempt = 0; attempt < (choosePort ? 5 : 1) && !running_; ++attempt) {
        if (attempt > 0)
            ++port_;
        const QString listen = underWine()
            ? QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2").arg(port_).arg(root_)
            : QStringLiteral("-c listen_addresses='' -k %1").arg(root_);
        running_ = run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), root_ + QStringLiteral("/data"),
                        QStringLiteral("-l"), root_ + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-o"),
                        listen + QStringLiteral(" -c fsync=off -c full_page_writes=off"), QStringLiteral("start")},
                       &out);
    }
    if (!running_ && reason_.isEmpty())
        reason_ = QStringLiteral("the PostgreSQL server did not start: ") + out;
}

void TestServer::stop()
{
    if (!running_)
        return;
    run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), root_ + QStringLiteral("/data"), QStringLiteral("-m"),
         QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    running_ = false;
}

QString TestServer::newDatabase()
{
    const QString name = QStringLiteral("zp_test_%1").arg(++databases_);
    // The server's own client program: a test program that links no client
    // library shows that the program loads it only when a server is named.
    const QString host = underWine() ? QStringLiteral("127.0.0.1") : root_;
    const QString port = underWine() ? QString::number(port_) : QStringLiteral("5432");
    run({bin_ + QStringLiteral("/createdb"), QStringLiteral("-h"), host, QStringLiteral("-p"), port, QStringLiteral("-U"),
         QStringLiteral("postgres"), name});
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=postgres connect_timeout=10").arg(host, port, name);
}
