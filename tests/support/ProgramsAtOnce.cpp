/*
 * Runs copies of this test executable, each limited by --gtest_filter to one test, and releases
 * them together. The constructor starts each copy and waits for the "ready" line that waitToGo
 * prints. goAndFinish then creates the go file that every waiting copy polls for, and collects and
 * checks each copy's merged output. Output read while waiting for "ready" is kept in output_, so
 * none of it is lost.
 */
#include "support/ProgramsAtOnce.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

void waitToGo(const QString &goFile)
{
    std::printf("ready\n");
    std::fflush(stdout);
    // The loop counts sleeps, not time: after 20000 polls of at least 1 ms each, the copy goes on
    // even if the file never appears.
    for (int waited = 0; waited < 20000 && !QFileInfo::exists(goFile); ++waited)
        QThread::msleep(1);
}

bool readUntilLine(QProcess &program, QByteArray &output, const QByteArray &line, int ms)
{
    // What the program wrote while another was waited for may be read in
    // already, and no more may come: it is taken before waiting.
    for (QDeadlineTimer deadline(ms);;) {
        output += program.readAllStandardOutput();
        // The line must stand whole, at the start of the output or between newlines, so "ready"
        // inside a longer line does not count.
        if (output.startsWith(line + '\n') || output.contains('\n' + line + '\n'))
            return true;
        if (deadline.hasExpired() || !program.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
}

ProgramsAtOnce::ProgramsAtOnce(int count, const QString &testName, const QProcessEnvironment &environment)
{
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
        programs_.push_back(std::move(p));
        output_.emplace_back();
    }
    for (size_t i = 0; i < programs_.size(); ++i) {
        EXPECT_TRUE(readUntilLine(*programs_[i], output_[i], "ready", 30000)) << output_[i].toStdString();
    }
}

ProgramsAtOnce::~ProgramsAtOnce()
{
    for (auto &p : programs_)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
}

std::vector<QByteArray> ProgramsAtOnce::goAndFinish(const QString &goFile)
{
    QFile go(goFile);
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (size_t i = 0; i < programs_.size(); ++i) {
        EXPECT_TRUE(programs_[i]->waitForFinished(60000)) << "program " << i << " did not end";
        output_[i] += programs_[i]->readAllStandardOutput();
        EXPECT_EQ(programs_[i]->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programs_[i]->exitCode(), 0) << output_[i].toStdString();
        EXPECT_TRUE(output_[i].contains("[  PASSED  ] 1 test")) << output_[i].toStdString();
    }
    return output_;
}
