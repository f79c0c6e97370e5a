#pragma once
#include <QStringList>

class AppDir;

// set/single.dat: the bill items that offer the dictionary chooser, one name
// per line (GBK), in the order the operator arranged them.
namespace singleselect {

QString filePath(const AppDir &appDir);
// The names; empty when the file is missing or cannot be read.
QStringList load(const AppDir &appDir);
// Replaces the file whole; false when it cannot be written (the old file stays).
bool save(const AppDir &appDir, const QStringList &names);

} // namespace singleselect
