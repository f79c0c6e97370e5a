#pragma once
#include <QByteArray>
#include <QString>

namespace exchange {

// A compound file (OLE2, version 3, 512-byte sectors) holding one stream
// under its root, as an Excel 97-2003 workbook is stored. A stream under
// 4096 bytes would belong in the mini stream, which some readers insist on,
// so it is padded with zeros to that size and lives in ordinary sectors.
QByteArray cfbSingleStreamFile(const QString &streamName, QByteArray stream);

} // namespace exchange
