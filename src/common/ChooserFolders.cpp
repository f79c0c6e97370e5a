/*
 * Stores and reads, for each purpose, the last folder a file chooser was used in, under the key
 * LastFolders/<purpose> in set/program.ini.
 */
#include "common/ChooserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace chooserfolders {

namespace {
QString key(const QString &purpose)
{
    return QStringLiteral("LastFolders/") + purpose;
}
} // namespace

QString settingsFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("set/program.ini"));
}

QString folderFor(const AppDir &appDir, const QString &purpose)
{
    // The settings file is opened afresh on each call, so a folder written by remember is seen at
    // once.
    const QString last = QSettings(settingsFile(appDir), QSettings::IniFormat).value(key(purpose)).toString();
    // A folder since removed (a memory stick taken out) is no place to open in.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // Fallback order: the documents folder when it exists, otherwise the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool remember(const AppDir &appDir, const QString &purpose, const QString &chosenFile)
{
    QSettings settings(settingsFile(appDir), QSettings::IniFormat);
    // Only the folder is kept: choosing /media/stick/out/a.xls stores /media/stick/out.
    settings.setValue(key(purpose), QFileInfo(chosenFile).absolutePath());
    // sync writes now, so status() reports whether the write succeeded.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace chooserfolders
