/*
 * Chooses the reader or writer class for a workbook file. A reader is chosen from the file's first
 * eight bytes and a writer from the name's ending. A file that cannot be opened, or whose start
 * matches neither reader, raises WorkbookError with a message for the operator.
 */
#include "exchange/Workbook.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxReader.h"
#include "exchange/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

std::unique_ptr<WorkbookReader> WorkbookReader::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("不能打开“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // A file shorter than eight bytes matches neither start below and ends in the "not an Excel
    // workbook" error.
    const QByteArray start = file.read(8);
    file.close();
    // The name may lie (an .xls saved as .xlsx and the other way round): the first bytes don't.
    if (start == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return std::make_unique<XlsReader>(path);
    if (start.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return std::make_unique<XlsxReader>(path);
    throw WorkbookError(QStringLiteral("“%1”不是Excel工作簿（.xls或.xlsx）").arg(QFileInfo(path).fileName()));
}

std::unique_ptr<WorkbookWriter> WorkbookWriter::create(const QString &path, const QString &sheetName)
{
    // Only a name ending in .xlsx, in any letter case, gets XlsxWriter. Every other name, even one
    // with no extension, gets the 97-2003 writer.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return std::make_unique<XlsxWriter>(path, sheetName);
    return std::make_unique<XlsWriter>(path, sheetName);
}

} // namespace exchange
