/*
 * Helpers that let the workbook tests write a whole workbook in one call, read back its first
 * sheet, and read or plant raw bytes; a file that cannot be opened reads as an empty byte array,
 * and a failed open writes nothing.
 */
#pragma once
#include "WorkbookZip.h"
#include "exchange/Workbook.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

using Rows = std::vector<std::vector<QVariant>>;

// Writes rows through WorkbookWriter, the first row being the column names.
inline void writeWorkbook(const QString &path, const Rows &rows, const QString &sheetName = QStringLiteral("数据"))
{
    auto writer = exchange::WorkbookWriter::create(path, sheetName);
    for (const auto &row : rows)
        writer->addRow(row);
    // The target holds its old bytes until this call, so the file is complete only once finish
    // returns.
    writer->finish();
}

inline exchange::Sheet readFirstSheet(const QString &path)
{
    auto reader = exchange::WorkbookReader::open(path);
    return reader->sheet(0);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
