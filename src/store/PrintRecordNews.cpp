/*
 * Other desks' changes to print records reach this desk through a listen channel and a timer.
 * prepareServer installs, once per server, a trigger that sends a notice for every row written.
 * start subscribes to the channel and starts the timer. Each timer tick runs check, which passes
 * any news on through arrived. concerns then filters the news for a single template.
 */
#include "store/PrintRecordNews.h"
#include "store/Database.h"
#include "store/StoreError.h"

namespace store {

namespace {

const QString kChannel = QStringLiteral("zp_print_records");
const QString kTrigger = QStringLiteral("zp_print_record_news");

// The notice of a template's records: its bank and bill type.
QString noticeOf(const QString &bank, const QString &bill)
{
    // Builds the same text the trigger sends, bank, then a newline, then bill, so the notices can
    // be matched exactly.
    return bank + QLatin1Char('\n') + bill;
}

} // namespace

PrintRecordNews::PrintRecordNews(Database &database, QObject *parent) : QObject(parent), db_(database)
{
    poll_.setObjectName(QStringLiteral("printRecordNewsPoll"));
    // The timer does nothing until start runs.
    connect(&poll_, &QTimer::timeout, this, &PrintRecordNews::check);
}

void PrintRecordNews::prepareServer(Database &database)
{
    if (!database.isServer())
        return;
    // Looked for first: making a trigger locks the table against every
    // desk's writes, and each desk connects at every start. Two desks making
    // it at once take turns under the schema lock.
    database.execute(QStringLiteral("begin"));
    try {
        // A fixed advisory lock key makes two desks that check at the same moment run this one
        // after the other.
        database.execute(QStringLiteral("select pg_advisory_xact_lock(20240305)"), {});
        const bool made = database
                              .scalar(QStringLiteral("select count(*) from pg_trigger where tgname = ? "
                                                     "and tgrelid = to_regclass('打印数据')"),
                                      {kTrigger})
                              .toInt()
            > 0;
        if (!made) {
            // An update sends a notice for both the old row and the new one, so moving a record to
            // another template tells both templates. The coalesce calls turn a null name into an
            // empty part.
            database.execute(QStringLiteral(
                "create or replace function zp_print_record_news() returns trigger language plpgsql as $$ begin "
                "if tg_op <> 'INSERT' then perform pg_notify('zp_print_records', "
                "coalesce(old.银行名称, '') || chr(10) || coalesce(old.票据名称, '')); end if; "
                "if tg_op <> 'DELETE' then perform pg_notify('zp_print_records', "
                "coalesce(new.银行名称, '') || chr(10) || coalesce(new.票据名称, '')); end if; "
                "return null; end $$"));
            database.execute(QStringLiteral("create trigger zp_print_record_news after insert or update or delete "
                                            "on 打印数据 for each row execute function zp_print_record_news()"));
        }
        database.execute(QStringLiteral("commit"));
    } catch (...) {
        try {
            // An error from the rollback itself is dropped, so the caller sees the original
            // failure.
            database.execute(QStringLiteral("rollback"));
        } catch (const DatabaseError &) {
        }
        throw;
    }
}

void PrintRecordNews::start(int intervalMs)
{
    // Subscribing comes before the timer starts, so the first tick already reads the channel.
    db_.watchCommits(kChannel);
    poll_.start(intervalMs);
}

void PrintRecordNews::check()
{
    QStringList news;
    try {
        news = db_.commitsElsewhere();
    } catch (const DatabaseError &) {
        // Only DatabaseError is swallowed here. Any other exception still propagates out of the
        // timer slot.
        return;
    }
    if (!news.isEmpty())
        emit arrived(news);
}

bool PrintRecordNews::concerns(const QStringList &news, const QString &bank, const QString &bill)
{
    // An empty entry stands for news that cannot name its records, so it matches every template.
    return news.contains(QString()) || news.contains(noticeOf(bank, bill));
}

} // namespace store
