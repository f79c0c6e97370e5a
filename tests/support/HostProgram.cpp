#include "support/HostProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_WIN
bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

QString hostPath(const QString &path)
{
    using ToUnix = char *(CDECL *)(LPCWSTR);
    // Through a function pointer of no type: GetProcAddress's type is not the function's.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return path;
    char *name = toUnix(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (!name)
        return {};
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

namespace {

// Wine starts a Unix program when asked to, but neither waits for it nor
// passes its output or exit code back: a shell around the program writes
// them into files, the exit code last, and that file is waited for.
HostRun runUnderWine(const QString &program, const QStringList &args, int timeoutMs, const QString &workingDir)
{
    QTemporaryDir dir;
    const QString rcFile = dir.filePath("rc"), outFile = dir.filePath("out");
    QStringList command = {"-c",
                           R"(rc="$1" out="$2" cd="$3"; shift 3; export PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin; )"
                           R"([ -z "$cd" ] || cd "$cd"; "$@" > "$out" 2>&1; echo $? > "$rc.part" && mv "$rc.part" "$rc")",
                           "sh", hostPath(rcFile), hostPath(outFile), workingDir, program};
    command += args;
    if (!QProcess::startDetached("/bin/sh", command))
        return {false, "Wine did not start /bin/sh"};
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(20)) {
        QFile rc(rcFile);
        if (rc.open(QIODevice::ReadOnly)) {
            QFile out(outFile);
            out.open(QIODevice::ReadOnly);
            return {rc.readAll().trimmed() == "0", QString::fromUtf8(out.readAll())};
        }
    }
    return {false, program + " did not end in time"};
}

} // namespace
#else
bool underWine()
{
    return false;
}

QString hostPath(const QString &path)
{
    return path;
}
#endif

HostRun runHostProgram(const QString &program, const QStringList &args, int timeoutMs, const QString &workingDir)
{
#ifdef Q_OS_WIN
    if (underWine())
        return runUnderWine(program, args, timeoutMs, workingDir);
#endif
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    const bool ok = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return {ok, QString::fromLocal8Bit(p.readAll())};
}
