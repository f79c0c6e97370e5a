#include "support/TestServer.h"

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

bool runningAsRoot()
{
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

QString connectionTo(const QString &socketDir, const QString &database)
{
    return QStringLiteral("host=%1 port=5432 dbname=%2 user=postgres connect_timeout=10").arg(socketDir, database);
}

} // namespace

TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
{
#ifdef _WIN32
    // The server, its socket folder and its postgres user are Debian's: a
    // Windows build tests its desks on their own file.
    reason_ = QStringLiteral("no PostgreSQL server is started for the Windows build's tests");
    return;
#endif
    bin_ = findServerBinaries();
    if (bin_.isEmpty()) {
        reason_ = QStringLiteral("PostgreSQL server binaries (initdb, pg_ctl) not found: install the postgresql package");
        return;
    }
    // A short path: the socket's name must fit in a Unix socket address.
    QTemporaryDir dir(QStringLiteral("/tmp/zp-pg-XXXXXX"));
    dir.setAutoRemove(false);
    root_ = dir.path();
    // The server refuses to run as root: it runs as the postgres user then.
    asPostgres_ = runningAsRoot();
    if (asPostgres_ && !run({QStringLiteral("chown"), QStringLiteral("postgres"), root_})) {
        reason_ = QStringLiteral("cannot hand the server folder to the postgres user");
        return;
    }
    // Whatever way this program ends, even by a crash, a watchman stops the
    // server and removes its folder once the program is gone.
    const QString stop = (asPostgres_ ? QStringLiteral("runuser -u postgres -- ") : QString())
        + QStringLiteral("'%1/pg_ctl' -D '%2/data' -m immediate -w stop").arg(bin_, root_);
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                            "[ -f '%2/data/postmaster.pid' ] && %3 >/dev/null 2>&1; rm -rf '%2'")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(root_, stop)});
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
    if (!root_.isEmpty())
        QDir(root_).removeRecursively();
}

bool TestServer::run(const QStringList &command, QString *output)
{
    QStringList args = command;
    QString program = args.takeFirst();
    if (asPostgres_ && program != QLatin1String("chown")) {
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        args.prepend(QStringLiteral("postgres"));
        args.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(root_);
    p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

void TestServer::start()
{
    if (running_ || bin_.isEmpty())
        return;
    QString out;
    // Only a Unix socket in the server's own folder; no network at all.
    running_ = run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), root_ + QStringLiteral("/data"),
                    QStringLiteral("-l"), root_ + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-o"),
                    QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off -c full_page_writes=off").arg(root_),
                    QStringLiteral("start")},
                   &out);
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
    run({bin_ + QStringLiteral("/createdb"), QStringLiteral("-h"), root_, QStringLiteral("-U"),
         QStringLiteral("postgres"), name});
    return connectionTo(root_, name);
}

