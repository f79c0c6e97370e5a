#pragma once
#include <QString>
#include <QStringList>

// The programs of the machine the tests run on: poppler's, to read a printed
// PDF back, and PostgreSQL's, to run a server. The Windows tests are run under
// Wine on a Linux machine (scripts/windows/test.sh); there these are the
// host's Linux programs, started as the Unix programs they are, and they know
// a file by its Unix name.

// Whether this is a Windows program running under Wine.
bool underWine();

// The name the host's programs know a file by (under Wine its Unix name).
QString hostPath(const QString &path);

struct HostRun {
    bool ok = false; // ended in time with exit code 0
    QString output;  // its standard output and error together
};

// Runs program (found on the host's PATH) with args in workingDir (a host
// path; empty: this program's own) and waits up to timeoutMs for it.
HostRun runHostProgram(const QString &program, const QStringList &args, int timeoutMs,
                       const QString &workingDir = {});

