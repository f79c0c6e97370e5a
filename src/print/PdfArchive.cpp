/*
 * Keeps a per-template switch for PDF copies in a small side file, and writes the archived copy of
 * each printed bill. switchFile, isOn and setOn manage the side file, whose first line holds "1"
 * or "0". copyPath files a copy by the year and month that start its serial. writeCopy replays the
 * printer's draw list into a PDF through pdffile::printWhole, using the paper printer's page
 * settings.
 */
#include "print/PdfArchive.h"

#include "common/TextFile.h"
#include "print/PdfFile.h"
#include "print/PrintEngine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>


namespace archive {

QString switchFile(const QString &datPath)
{
    QString path = datPath;
    // Only a trailing .dat, in any case, is replaced; any other name keeps its full text, and
    // .pdfcopy is appended after it.
    path.replace(QRegularExpression(QStringLiteral("\\.dat$"), QRegularExpression::CaseInsensitiveOption), QString());
    return path + QStringLiteral(".pdfcopy");
}

bool isOn(const QString &datPath)
{
    QFile f(switchFile(datPath));
    // A missing or unreadable file means off, as does any first line that is not exactly "1" after
    // trimming.
    return f.open(QIODevice::ReadOnly) && f.readLine().trimmed() == "1";
}

std::optional<QString> setOn(const QString &datPath, bool on)
{
    if (!textfile::writeWhole(switchFile(datPath), on ? QByteArray("1\r\n") : QByteArray("0\r\n")))
        return QStringLiteral("无法写入文件：%1").arg(switchFile(datPath));
    return std::nullopt;
}

QString copyPath(const AppDir &appDir, const QString &serial)
{
    // The first eight characters have to form a valid yyyyMMdd date; a serial containing a slash
    // or backslash is refused, so it cannot point into another folder.
    const QDate date = QDate::fromString(serial.left(8), QStringLiteral("yyyyMMdd"));
    if (!date.isValid() || serial.contains(QLatin1Char('/')) || serial.contains(QLatin1Char('\\')))
        return {};
    return appDir.path(QStringLiteral("archive/%1/%2/%3.pdf")
                           .arg(date.toString(QStringLiteral("yyyy")), date.toString(QStringLiteral("MM")), serial));
}

std::optional<QString> writeCopy(const QString &path, const QPrinter &paper, const DrawList &list)
{
    const QString failed = QStringLiteral("PDF副本未能保存：%1").arg(path);
    // Creates the year and month folders on the first copy of each month.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failed;
    try {
        if (pdffile::printWhole(path, [&](QPrinter &pdf) {
                // The draw list is in the paper printer's device pixels, from
                // the corner of its printable area.
                pdf.setResolution(paper.resolution());
                pdf.setFullPage(paper.fullPage());
                pdf.setPageLayout(paper.pageLayout());
                printDrawList(pdf, list);
            }))
            return failed;
    } catch (const std::exception &) {
        // printWhole passes exceptions from drawing on after removing its work file; here they
        // become the same error text as any other failure.
        return failed;
    }
    return std::nullopt;
}

} // namespace archive
