#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>
#include <zip.h>

// A zip package made part by part, as another program would write an .xlsx.
// Deflated unless stored is asked for (a stored part keeps its bytes as given).
inline void writeZip(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &parts,
                     bool stored = false)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return;
    for (const auto &[name, bytes] : parts) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                              stored ? 0 : Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// A part too large to hold in a test: its head, a unit repeated, its tail,
// deflated piece by piece.
struct RepeatedPart {
    QByteArray name;
    QByteArray head;
    QByteArray unit;
    qint64 times = 0;
    QByteArray tail;
};

// The parts of writeZip and, after them, one repeated part.
inline void writeZipWithRepeatedPart(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &parts,
                                     const RepeatedPart &large)
{
    writeZip(path, parts);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_ADDINZIP);
    if (!zip)
        return;
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, large.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 1);
    zipWriteInFileInZip(zip, large.head.constData(), unsigned(large.head.size()));
    // Units gathered to about a megabyte a write.
    const qint64 perWrite = std::max<qint64>(1, (1 << 20) / std::max<qsizetype>(1, large.unit.size()));
    const QByteArray block = large.unit.repeated(perWrite);
    for (qint64 done = 0; done < large.times; done += perWrite) {
        const qint64 n = std::min(perWrite, large.times - done);
        zipWriteInFileInZip(zip, block.constData(), unsigned(n * large.unit.size()));
    }
    zipWriteInFileInZip(zip, large.tail.constData(), unsigned(large.tail.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
}
