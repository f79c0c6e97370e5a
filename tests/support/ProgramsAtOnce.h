#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <vector>

class QProcess;

// Copies of this test program started at one moment, each running one test
// in a process of its own (a claim about two programs is tested with two).
// Each copy calls waitToGo() where the programs are to start together:
// it says "ready", then waits for the file "go" in the folder named.

// In the copy: says it is ready and returns once `goFile` exists.
void waitToGo(const QString &goFile);

// Adds what `program` writes to `output` until `output` holds `line` as a
// line of its own; false when the program ends or `ms` pass first.
bool readUntilLine(QProcess &program, QByteArray &output, const QByteArray &line, int ms);

class ProgramsAtOnce {
public:
    // Starts `count` copies running the test `testName` with `environment`,
    // and waits until each is ready (a test failure when one is not).
    ProgramsAtOnce(int count, const QString &testName, const QProcessEnvironment &environment);
    ~ProgramsAtOnce();
    // Writes `goFile`, waits for every copy to end and checks each passed
    // its test; gives each one's output.
    std::vector<QByteArray> goAndFinish(const QString &goFile);

private:
    std::vector<std::unique_ptr<QProcess>> programs_;
    std::vector<QByteArray> output_;
};
