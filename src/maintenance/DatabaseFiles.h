#pragma once
#include <QString>
#include <QStringList>

class AppDir;
namespace store {
class Database;
}

// The database as a file: checking a file before it takes the database's
// place, copying and moving files whole, the online backup. Each function
// returns an empty text on success, else the reason it failed; a file it was
// to replace is then left as it was.
namespace maintenance {

// The tables every database of the program holds.
QStringList programTables();
// Empty when the file is a sound SQLite database holding the program's
// tables, else the reason why it cannot be the program's database.
QString checkProgramDatabase(const QString &filePath);

// Where restore keeps the data it replaced, and the work file compaction
// writes before it is moved over the database.
QString safetyCopyFile(const AppDir &appDir);
QString compactionWorkFile(const AppDir &appDir);

// Renames a file over another, replacing it in one step.
QString renameOver(const QString &from, const QString &to);
// Copies a file into a work file beside the target and renames it over the
// target, so the target is the old file or the whole new one.
QString copyFileOver(const QString &from, const QString &to);
// The connected database as committed, copied while it stays connected,
// through a work file beside the target renamed over it.
QString backupDatabase(store::Database &db, const QString &target);

// True when both names lead to the same file.
bool isSameFile(const QString &a, const QString &b);

} // namespace maintenance
