#pragma once
#include <QString>
#include <QStringList>

// A PostgreSQL server of the running program's own: initdb in a temporary
// folder (as the postgres user when run as root: the server refuses root),
// listening on a Unix socket in that folder only (under Wine, on the loopback
// address too), stopped and removed when the program ends.
class TestServer {
public:
    // The program's server, started on first use.
    static TestServer &instance();
    // Empty when the server runs, else why it cannot (binaries missing).
    const QString &unavailable() const { return reason_; }
    // A new empty database on the server: its libpq connection string.
    QString newDatabase();
    // Stops and starts the server again (the same data).
    void stop();
    void start();

    ~TestServer();

private:
    TestServer();
    bool run(const QStringList &command, QString *output = nullptr);

    QString root_, bin_, reason_;
    bool asPostgres_ = false;
    bool running_ = false;
    int databases_ = 0;
    int port_ = 0; // under Wine, where the server listens on the loopback address
};
