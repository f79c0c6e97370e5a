#pragma once
#include "common/AppDir.h"

#include <QString>

// Where a file chooser of one purpose ("export", "backup") opens: the user's
// documents folder the first time, then the folder of the file last chosen
// for that purpose. Kept in the program's settings file in the application
// folder (settingsFile()), so the choice outlives the program.
namespace chooserfolders {

QString settingsFile(const AppDir &appDir);

QString folderFor(const AppDir &appDir, const QString &purpose);
// Notes the folder of a file the operator chose; false when the settings file
// could not be written (the chooser then opens where it did before).
bool remember(const AppDir &appDir, const QString &purpose, const QString &chosenFile);

} // namespace chooserfolders
