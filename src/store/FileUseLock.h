#pragma once
#include <QString>

namespace store {

// Tells programs on one database file of each other. Every program that has
// the file open holds a shared lock on a companion file beside it (hidden:
// ".zpdata.db.inuse") for as long as it is connected; a command that replaces
// the file (restore, compaction) turns its own shared lock into a sole one,
// which it gets only while no other program has the file open, and others
// that start meanwhile wait until it is done. The locks belong to the open
// file, so a program that ends in any way, a crash included, leaves none
// behind; the companion file itself stays, empty, and means nothing alone.
class FileUseLock {
public:
    FileUseLock() = default;
    ~FileUseLock();
    FileUseLock(const FileUseLock &) = delete;
    FileUseLock &operator=(const FileUseLock &) = delete;

    // The companion file of a database file.
    static QString lockFileOf(const QString &databasePath);

    // Takes the shared lock for the database file, waiting up to waitMs while
    // another program holds the file alone. Empty when held, or when the
    // companion file cannot be made (a folder this user cannot write: no
    // program can replace the file there either); else why not.
    QString share(const QString &databasePath, int waitMs);
    // The shared lock becomes the sole one in one step, only when no other
    // program holds the file; else the shared lock stays and the reason is
    // returned (otherProgramsText() when others have the file open).
    QString takeAlone();
    // The sole lock becomes a shared one again.
    void shareAgain();
    void release();

    bool isHeld() const { return fd_ >= 0; }
    bool isAlone() const { return alone_; }
    const QString &databasePath() const { return path_; }

    // "其他程序正在使用数据库…": the one text for a file other programs have open.
    static QString otherProgramsText();
    // The text for a file another program is replacing now.
    static QString beingReplacedText();

private:
    int fd_ = -1;
    bool alone_ = false;
    QString path_;
};

} // namespace store
