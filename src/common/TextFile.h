#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// GBK list files: one entry per line, lines ended by CR LF, rewritten whole.
namespace textfile {

// The lines of a GBK text file (CR LF or LF), or nothing when it cannot be read.
std::optional<QStringList> readGbkLines(const QString &path);

// Writes the lines, each ended by CR LF, through a temporary file renamed over
// the old one, so a failed write leaves the old file as it was.
bool writeGbkLines(const QString &path, const QStringList &lines);

// Writes bytes whole or not at all (temporary file, then rename).
bool writeWhole(const QString &path, const QByteArray &bytes);

// Writes bytes whole as a new file: false, and nothing changed, when a file
// of that name is there already, even one made while this one was written.
bool writeNewWhole(const QString &path, const QByteArray &bytes);

} // namespace textfile
