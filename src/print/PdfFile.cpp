/*
 * Writes a PDF first to path plus ".part", checks that the file came out non-empty, and then
 * renames it over path. A scope guard removes the part file on every way out, including an
 * exception from draw, and is dismissed only after the rename succeeds.
 */
#include "print/PdfFile.h"
#include "common/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>

namespace pdffile {

std::optional<QString> printWhole(const QString &path, const std::function<void(QPrinter &)> &draw)
{
    const QString part = path + QStringLiteral(".part");
    auto removePart = qScopeGuard([&] { QFile::remove(part); });
    {
        // The printer lives only inside this block, so it is gone before the part file is checked
        // and renamed.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(part);
        draw(pdf);
    }
    // The printer writes nothing it could not open, and says nothing of it.
    if (!QFileInfo(part).isFile() || QFileInfo(part).size() == 0)
        return QStringLiteral("不能在“%1”中写文件").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    if (const auto why = filereplace::renameOver(part, path))
        return QStringLiteral("不能写入“%1”：%2").arg(QDir::toNativeSeparators(path), *why);
    removePart.dismiss();
    return std::nullopt;
}

} // namespace pdffile
