/*
 * Builds a throwaway application folder inside a QTemporaryDir, optionally seeded with the shipped
 * assets, and writes or removes files by paths relative to it.
 */
#include "support/TestAppDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

static void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString src = it.next();
        QString dst = to + "/" + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
        // QFile::copy keeps the source's permissions, which may be read-only. Owner read-write
        // lets tests overwrite the copies and lets the temporary folder be removed.
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

TestAppDir::TestAppDir(bool withAssets) : appDir_(dir_.path())
{
    if (withAssets)
        copyTree(QStringLiteral(ZP_ASSETS_DIR), dir_.path());
    QDir().mkpath(appDir_.path("data"));
}

void TestAppDir::write(const QString &relative, const QByteArray &bytes) const
{
    QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void TestAppDir::remove(const QString &relative) const { QFile::remove(path(relative)); }
