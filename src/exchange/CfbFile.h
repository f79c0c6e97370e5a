#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// A compound file (OLE2, version 3, 512-byte sectors) holding one stream
// under its root, as an Excel 97-2003 workbook is stored. A stream under
// 4096 bytes would belong in the mini stream, which some readers insist on,
// so it is padded with zeros to that size and lives in ordinary sectors.
QByteArray cfbSingleStreamFile(const QString &streamName, QByteArray stream);

// The first stream under the root named one of names (case aside) from a
// compound file's bytes, followed through the FAT; nothing when the file is
// not a compound file we can follow, has no such stream, or keeps it in the
// mini stream (under 4096 bytes).
std::optional<QByteArray> cfbRegularStream(const QByteArray &file, const QStringList &names);

} // namespace exchange
