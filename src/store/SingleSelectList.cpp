/*
 * Reads and writes the name list in set/single.dat under the application directory, one GBK line
 * per name.
 */
#include "store/SingleSelectList.h"

#include "common/AppDir.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace singleselect {

QString filePath(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("set/single.dat"));
}

QStringList load(const AppDir &appDir)
{
    return textfile::readGbkLines(filePath(appDir)).value_or(QStringList());
}

bool save(const AppDir &appDir, const QStringList &names)
{
    // The set folder may be missing, and the write needs it to exist first.
    QDir().mkpath(QFileInfo(filePath(appDir)).absolutePath());
    return textfile::writeGbkLines(filePath(appDir), names);
}

} // namespace singleselect
