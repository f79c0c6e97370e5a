// Several desks saving bills of one date at the same moment, each a program
// of its own: this test program again, running only DesksAtOnce.OneDesk, on
// the parent's database (the SQLite file, or the server that
// data/connection.conf names).
#include "store/OfficeData.h"
#include "store/StoreError.h"
#include "support/ProgramsAtOnce.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "StoreEngines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const char *kFolderVariable = "ZP_DESK_FOLDER";
const char *kDeskVariable = "ZP_DESK_NAME";
const char *kBillsVariable = "ZP_DESK_BILLS_EACH";
const char *kTwoDesksBillsVariable = "ZP_DESK_BILLS";
const QString kBank = QStringLiteral("新版支票");
const QString kBill = QStringLiteral("转账支票");

// Waits for a file the test that started the desks writes.
bool waitFor(const AppDir &dir, const QString &name)
{
    for (int waited = 0; waited < 120000; waited += 2) {
        if (QFileInfo::exists(dir.path(name)))
            return true;
        QThread::msleep(2);
    }
    return false;
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// A line a desk printed: "mark value", or -1 when it printed none.
int reported(const QByteArray &output, const QByteArray &mark)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(mark + ' '))
            return line.mid(mark.size() + 1).trimmed().toInt();
    return -1;
}

} // namespace

// One desk: posts its bills as a clerk would, each named for the desk, once
// every desk is ready; then, once every desk has posted, lists the
// template's records.
TEST(DesksAtOnce, OneDesk)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "one of the desks DesksAtOnce.SaveBillsOfOneDate starts";
    const QString desk = qEnvironmentVariable(kDeskVariable);
    const int bills = qEnvironmentVariableIntValue(kBillsVariable);
    const AppDir appDir(folder);
    ScriptedPrompter prompter;
    OfficeData data(prompter);
    data.mainWindow.selectedBill = [] { return std::optional<OfficeData::SelectedBill>({kBank, kBill}); };
    data.mainWindow.dateOnScreen = [] { return OfficeData::ScreenDate{2026, 3, 5}; };
    data.connectDatabase(appDir);
    data.openPrintRecords(kBank, kBill);
    say("ready");
    ASSERT_TRUE(waitFor(appDir, "go"));

    int failed = 0;
    store::Dataset &records = data.printRecords;
    for (int i = 0; i < bills; ++i) {
        try {
            records.append();
            records.setValue(QStringLiteral("收款人全称"), QStringLiteral("%1-%2").arg(desk).arg(i));
            records.post();
        } catch (const store::DatabaseError &e) {
            if (failed++ == 0)
                say("first failure: " + e.text().toUtf8());
            records.cancel();
        } catch (const store::Abort &) {
            if (failed++ == 0)
                say("first failure: " + prompter.texts("notice").join('/').toUtf8());
            records.cancel();
        }
    }
    say("failed " + QByteArray::number(failed));
    say("posted");
    ASSERT_TRUE(waitFor(appDir, "list"));
    data.openPrintRecords(kBank, kBill);
    say("listed " + QByteArray::number(records.recordCount()));
}

class DesksAtOnce : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override
    {
        copyShippedSchema(dir);
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        // The database is made before the desks start: making it at once is
        // CreateRace's.
        OfficeData maker(prompter);
        maker.connectDatabase(dir.appDir());
    }
    TestAppDir dir{false};
    ScriptedPrompter prompter;
};

ZP_STORE_ENGINES(DesksAtOnce);

// Every bill saved once, with a serial of its own, however many desks save
// at the same moment (three desks on a server deadlocked: each held the
// write lock shared and waited for the others to let go of it), and every
// desk lists them all afterwards.
TEST_P(DesksAtOnce, SaveBillsOfOneDate)
{
    struct Case {
        int desks, billsEach;
    };
    // Three desks is where the deadlock showed; two desks with many bills
    // each is an office's busy morning. Every save on the file waits for the
    // disk, so it gets fewer bills by default (1,000 took 17 to 28 seconds
    // there); ZP_DESK_BILLS sets the two desks' count on both engines.
    const int twoDesksBills = qEnvironmentVariableIsSet(kTwoDesksBillsVariable)
        ? qEnvironmentVariableIntValue(kTwoDesksBillsVariable)
        : GetParam() == StoreEngine::PostgreSQL ? 1000 : 300;
    const Case cases[] = {{3, 200}, {2, twoDesksBills}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.desks << " desks, " << c.billsEach << " bills each");
        OfficeData check(prompter);
        check.connectDatabase(dir.appDir());
        check.database.execute("delete from 打印数据", {});
        dir.remove("go");
        dir.remove("list");

        std::vector<std::unique_ptr<QProcess>> desks;
        std::vector<QByteArray> output(size_t(c.desks));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, dir.appDir().root());
        env.insert(kBillsVariable, QString::number(c.billsEach));
        for (int d = 0; d < c.desks; ++d) {
            env.insert(kDeskVariable, QStringLiteral("desk%1").arg(d));
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DesksAtOnce.OneDesk"});
            desks.push_back(std::move(p));
        }
        auto outputs = [&] {
            std::string all;
            for (const QByteArray &o : output)
                all += "--- a desk:\n" + o.toStdString();
            return all;
        };
        auto readUntil = [&](const QByteArray &line) {
            for (size_t d = 0; d < desks.size(); ++d)
                if (!readUntilLine(*desks[d], output[d], line, 120000))
                    return false;
            return true;
        };
        ASSERT_TRUE(readUntil("ready")) << outputs();
        QElapsedTimer clock;
        clock.start();
        dir.write("go", {});
        ASSERT_TRUE(readUntil("posted")) << outputs();
        std::printf("%d desks posted %d bills each in %lld ms\n", c.desks, c.billsEach, clock.elapsed());
        dir.write("list", {});
        for (size_t d = 0; d < desks.size(); ++d) {
            ASSERT_TRUE(desks[d]->waitForFinished(120000));
            output[d] += desks[d]->readAllStandardOutput();
            EXPECT_EQ(desks[d]->exitCode(), 0) << output[d].toStdString();
            EXPECT_EQ(reported(output[d], "failed"), 0) << output[d].toStdString();
            EXPECT_EQ(reported(output[d], "listed"), c.desks * c.billsEach) << output[d].toStdString();
        }

        // None lost, none twice, each serial of the date.
        const int all = c.desks * c.billsEach;
        EXPECT_EQ(check.database.scalar("select count(*) from 打印数据").toInt(), all);
        EXPECT_EQ(check.database.scalar("select count(distinct 收款人全称) from 打印数据").toInt(), all);
        EXPECT_EQ(check.database.scalar("select count(distinct 打印序号) from 打印数据 where 打印序号 like '20260305\\_%' "
                                        "escape '\\'")
                      .toInt(),
                  all);
    }
}
