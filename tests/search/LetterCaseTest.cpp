#include "SearchFixture.h"
#include "store/Database.h"

#include <QRegularExpression>

namespace {

// The fixture on a server database whose locale folds every letter (C.UTF-8,
// where lower('É') is 'é'), as an office's server may well be made; on
// SQLite the file, which has no locale.
class LetterCase : public SearchFixture {
protected:
    void useDatabase() override
    {
        if (GetParam() == StoreEngine::SQLite) {
            useEngine(dir, GetParam());
            return;
        }
        const QString server = TestServer::instance().newDatabase();
        const QRegularExpression databaseName(QStringLiteral("dbname=(\\S+)"));
        const QString name = databaseName.match(server).captured(1) + QStringLiteral("_folding");
        store::Database admin;
        admin.connectServer(server, dir.path("data/zpdata.sql"));
        admin.execute(QStringLiteral("create database %1 template template0 locale 'C.UTF-8'").arg(name));
        QString folding = server;
        folding.replace(databaseName, QStringLiteral("dbname=") + name);
        dir.write("data/connection.conf", folding.toUtf8() + '\n');
    }
};
ZP_STORE_ENGINES(LetterCase);

// One rule on both engines, whatever the server's locale: the letters A-Z
// are found in either case, every other letter only as stored.
TEST_P(LetterCase, OnlyLatinLettersAToZAreFoundInEitherCase)
{
    ASSERT_EQ(data->database.isServer(), GetParam() == StoreEngine::PostgreSQL);
    const struct {
        const char *value;
        QStringList found;
    } cases[] = {
        {"abc trading", {"5"}},
        {"ÉMILE", {"3"}},
        {"émile", {}},
        {"É", {"3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        search::runSingleCondition(*data, prompter, link, QStringLiteral("收款人简称"), QString::fromUtf8(c.value));
        EXPECT_EQ(listed(), c.found);
        EXPECT_EQ(search::runCombinedQuery(*data, prompter, link, {{"收款人简称", "包含", QString::fromUtf8(c.value), ""}}),
                  c.found.size());
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.all().join('|').toStdString();
}

} // namespace
