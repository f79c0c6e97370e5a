/*
 * Turns GBK text files into lists of lines, and writes bytes so that a file is either replaced
 * whole or left alone. readGbkLines decodes the whole file, folds CR LF to LF and splits it.
 * writeGbkLines encodes each line with a CR LF ending and hands the bytes to writeWhole, which
 * stages them in a QSaveFile and commits. writeNewWhole instead opens a fresh, randomly named file
 * beside the target, syncs it to disk and passes it to filereplace::renameNew.
 */
#include "common/TextFile.h"
#include "common/FileReplace.h"
#include "common/Gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QRandomGenerator>

namespace textfile {

std::optional<QStringList> readGbkLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = gbk::decode(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split('\n');
    // A final line ending leaves one empty piece after the split. Dropping it makes "a\r\nb\r\n"
    // give two lines, not three, and makes an empty file give no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save file, so the target keeps its old content; only commit() puts
    // the new bytes in place.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeNewWhole(const QString &path, const QByteArray &bytes)
{
    // The bytes go first to a name of their own beside the file, made as any
    // new file is (the umask decides who may read it).
    QFile temp;
    // NewOnly refuses a name that already exists, so a clash retries with another random 8-digit
    // hex suffix, up to 16 times.
    for (int attempt = 0; attempt < 16 && !temp.isOpen(); ++attempt) {
        temp.setFileName(path + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                QLatin1Char('0')));
        temp.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!temp.isOpen())
        return false;
    // Short-circuit order: flushToDisk runs only after every byte was written and flushed.
    const bool written = temp.write(bytes) == bytes.size() && temp.flush() && filereplace::flushToDisk(temp);
    temp.close();
    if (written)
        return filereplace::renameNew(temp.fileName(), path);
    temp.remove();
    return false;
}

bool writeGbkLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += gbk::encode(line) + "\r\n";
    return writeWhole(path, bytes);
}

} // namespace textfile
