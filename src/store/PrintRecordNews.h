#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace store {

class Database;

// News of print records other desks added, changed or deleted, for the
// desk's list to follow. On a PostgreSQL server a trigger on 打印数据 sends
// the bank and bill type of every row written (NOTIFY: one notice per
// template and transaction, delivered at commit) and the desk listens; on
// one SQLite file shared by several programs the file's data version tells
// that another program committed something, not what. Either is read by a
// poll that asks the server nothing.
class PrintRecordNews : public QObject {
    Q_OBJECT
public:
    explicit PrintRecordNews(Database &database, QObject *parent = nullptr);

    // On a server: makes the trigger where it is missing. Run after each
    // connection to a database (a new one has none).
    static void prepareServer(Database &database);

    // Listens from now on, across reconnections, and polls every interval.
    void start(int intervalMs = 1000);
    // Reads what has come; arrived tells of it. Never raises: a database
    // that cannot be read now has no news, and the next command says why.
    void check();

    // Whether news concerns the records of a template: its own notice, or
    // one that cannot say which records changed.
    static bool concerns(const QStringList &news, const QString &bank, const QString &bill);

signals:
    void arrived(const QStringList &news);

private:
    Database &db_;
    QTimer poll_;
};

} // namespace store
