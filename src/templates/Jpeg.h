#pragma once
#include <QImage>
#include <QString>

#include <optional>

// Decodes a JPEG picture (a template's blank bill, a feed-mode sample).
// A file that cannot be read, is not a JPEG, is corrupt or cut short gives
// nothing; the process never ends on a bad picture.
std::optional<QImage> loadJpeg(const QString &path);
// The same for bytes already in memory.
std::optional<QImage> decodeJpeg(const QByteArray &bytes);
