#include "common/AppFolderChoice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString chooseAppFolder(const AppFolderFacts &facts)
{
    const bool portable =
        QDir(facts.ownFolder).absolutePath() == QDir(facts.shippedFolder).absolutePath();
    // Root may write anywhere, so writability alone does not tell an
    // installed program from a portable one: the shipped files lying apart do.
    return portable && facts.ownWritable ? facts.ownFolder : facts.dataFolder;
}

QString copyMissingFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return QStringLiteral("无法建立文件夹 %1").arg(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return QStringLiteral("无法复制 %1 到 %2").arg(file, target);
        // Shipped files are read-only where a package puts them; the copy is the user's.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    if (!QDir().mkpath(QDir(to).filePath(QStringLiteral("data"))))
        return QStringLiteral("无法建立文件夹 %1").arg(QDir(to).filePath(QStringLiteral("data")));
    return {};
}

AppDir prepareAppFolder(const AppFolderFacts &facts, QString *error)
{
    const QString folder = chooseAppFolder(facts);
    QString failure;
    if (folder != facts.ownFolder)
        failure = copyMissingFiles(facts.shippedFolder, folder);
    if (error)
        *error = failure;
    return AppDir(folder);
}
