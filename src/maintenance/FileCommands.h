#pragma once
#include <QString>

class AppDir;
class Prompter;
class OfficeData;

// The "数据管理" commands that work on the database file. Each asks and
// reports through the prompter. Restore and compaction replace the file, so
// they run only while no other program has it open (else they say so, with
// store::FileUseLock::otherProgramsText(), and change nothing) and keep
// others from opening it until they are done; they close every dataset and
// the connection while they replace the file and connect again before they
// return, to the new file or, when anything failed, to the one that was
// there before, with the datasets that were open opened again.
namespace maintenance {

// "备份数据库文件": the database, as committed, copied to a file the
// operator names while it stays connected. The chooser opens where the last
// backup went (the documents folder at first). What was done, for the status
// bar ("已备份到 …"); empty when nothing was written.
QString backupDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir);

// "恢复数据库文件": a backup the operator picks, checked first (a sound
// database holding the program's tables and no schema object the program
// does not make), takes the database's place; the data it replaces is kept
// in the safety copy.
// True when the datasets were closed (the caller opens its template again).
bool restoreDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir);

// "整理压缩数据文件": the database rewritten without its free space.
// True when the datasets were closed.
bool compactDatabaseFile(OfficeData &data, Prompter &prompter, const AppDir &appDir);

} // namespace maintenance
