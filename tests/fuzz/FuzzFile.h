#pragma once
#include "common/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// The readers take files: each input is written to a file in one temporary
// application folder kept for the whole run.
inline const AppDir &fuzzAppDir()
{
    static QTemporaryDir dir;
    static const AppDir appDir(dir.path());
    return appDir;
}

inline QString writeFuzzFile(const QString &relative, const uint8_t *data, size_t size)
{
    const QString path = fuzzAppDir().path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
