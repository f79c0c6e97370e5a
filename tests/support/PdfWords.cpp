#include "support/PdfWords.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr int toolTimeoutMs = 30000;

#ifdef Q_OS_WIN
// The Windows tests are run under Wine on a Linux machine (scripts/windows/test.sh).
// There poppler's tools are the host's Linux programs: Wine starts a Unix
// program when asked to, but neither waits for it nor passes its exit code
// back, so a shell around the tool writes the code into a file that is waited
// for. Paths are handed over as the Unix names Wine gives them.
bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

QString unixName(const QString &path)
{
    using ToUnix = char *(CDECL *)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    char *name = toUnix ? toUnix(reinterpret_cast<LPCWSTR>(path.utf16())) : nullptr;
    if (!name)
        return {};
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

bool runOnHost(const QString &tool, const QStringList &args, const QStringList &paths)
{
    QTemporaryDir dir;
    const QString rcFile = dir.filePath("rc");
    QStringList command = {"-c", R"(rc="$1"; shift; "$@"; echo $? > "$rc.part" && mv "$rc.part" "$rc")", "sh",
                           unixName(rcFile), "/usr/bin/" + tool};
    for (const QString &a : args)
        command << (paths.contains(a) ? unixName(a) : a);
    if (!QProcess::startDetached("/bin/sh", command))
        return false;
    for (QDeadlineTimer deadline(toolTimeoutMs); !deadline.hasExpired(); QThread::msleep(20)) {
        QFile rc(rcFile);
        if (rc.open(QIODevice::ReadOnly))
            return rc.readAll().trimmed() == "0";
    }
    return false;
}
#endif

// Runs one of poppler's tools; paths names the arguments that are files.
bool runPopplerTool(const QString &tool, const QStringList &args, const QStringList &paths)
{
#ifdef Q_OS_WIN
    if (underWine())
        return runOnHost(tool, args, paths);
#else
    Q_UNUSED(paths);
#endif
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(toolTimeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

std::vector<PdfPage> readPdfWords(const QString &pdfPath)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("words.html");
    if (!runPopplerTool("pdftotext", {"-bbox", pdfPath, out}, {pdfPath, out}))
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());

    std::vector<PdfPage> pages;
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({QTextDocumentFragment::fromHtml(m.captured(7)).toPlainText(),
                                          m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble()});
        }
    }
    return pages;
}

QImage renderPdfPage(const QString &pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    if (!runPopplerTool("pdftoppm", {"-png", "-singlefile", "-f", "1", "-l", "1", "-r", QString::number(dpi), pdfPath, prefix},
                        {pdfPath, prefix}))
        return {};
    return QImage(prefix + ".png");
}
