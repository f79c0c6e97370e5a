/*
 * Reads a printed PDF back through poppler's command-line tools run on the host. pdftotext -bbox
 * writes word boxes as HTML, which are parsed here, and pdftoppm writes a PNG of the first page.
 * Both write into a temporary folder that is removed on return. A failing tool gives an empty
 * result.
 */
#include "support/PdfWords.h"
#include "support/HostProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace {
constexpr int toolTimeoutMs = 30000;
}

std::vector<PdfPage> readPdfWords(const QString &pdfPath)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("words.html");
    if (!runHostProgram("pdftotext", {"-bbox", hostPath(pdfPath), hostPath(out)}, toolTimeoutMs).ok)
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());

    std::vector<PdfPage> pages;
    // One pattern matches either a page tag (groups 1–2) or a word tag (groups 3–7). A non-empty
    // group 1 tells which, and words found before any page are dropped.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            // The word's text is HTML-escaped in the file (&amp; and the like), so it is decoded
            // to plain text.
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
    if (!runHostProgram("pdftoppm",
                        {"-png", "-singlefile", "-f", "1", "-l", "1", "-r", QString::number(dpi), hostPath(pdfPath),
                         hostPath(prefix)},
                        toolTimeoutMs)
             .ok)
        return {};
    return QImage(prefix + ".png");
}
