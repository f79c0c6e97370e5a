#include "store/FileUseLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

// Locks of the open file, not of the process: two connections of one program
// exclude each other as two programs do, and closing one descriptor leaves
// the other's lock alone. Changing a held lock's kind either succeeds or
// leaves the lock as it was, so the shared lock is never let go on the way to
// the sole one.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kSetLock = F_SETLK;
#endif

bool setLock(int fd, short kind)
{
    struct flock l {};
    l.l_type = kind;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    for (;;) {
        if (::fcntl(fd, kSetLock, &l) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

int openLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

FileUseLock::~FileUseLock()
{
    release();
}

QString FileUseLock::lockFileOf(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".inuse");
}

QString FileUseLock::otherProgramsText()
{
    return QStringLiteral("其他程序正在使用数据库，请先退出使用这个数据库的其他程序，再做这项工作。");
}

QString FileUseLock::beingReplacedText()
{
    return QStringLiteral("其他程序正在整理或恢复数据库，请稍后再试。");
}

QString FileUseLock::share(const QString &databasePath, int waitMs)
{
    release();
    path_ = databasePath;
    const int fd = openLockFile(lockFileOf(databasePath));
    if (fd < 0)
        return {};
    // A shared lock on a read-only descriptor needs read access, which it has.
    const QDeadlineTimer deadline(waitMs);
    while (!setLock(fd, F_RDLCK)) {
        const int error = errno;
        const bool busy = error == EAGAIN || error == EACCES;
        if (!busy || deadline.hasExpired()) {
            ::close(fd);
            return busy ? beingReplacedText() : QString::fromLocal8Bit(strerror(error));
        }
        QThread::msleep(20);
    }
    fd_ = fd;
    return {};
}

QString FileUseLock::takeAlone()
{
    if (alone_)
        return {};
    if (fd_ < 0) {
        fd_ = openLockFile(lockFileOf(path_));
        if (fd_ < 0)
            return QStringLiteral("无法建立文件“%1”：%2").arg(lockFileOf(path_), QString::fromLocal8Bit(strerror(errno)));
    }
    if (setLock(fd_, F_WRLCK)) {
        alone_ = true;
        return {};
    }
    if (errno == EAGAIN || errno == EACCES)
        return otherProgramsText();
    // A descriptor opened for reading only cannot hold the sole lock.
    return QStringLiteral("无法锁定文件“%1”：%2").arg(lockFileOf(path_), QString::fromLocal8Bit(strerror(errno)));
}

void FileUseLock::shareAgain()
{
    if (!alone_)
        return;
    alone_ = false;
    // Giving up the sole lock for a shared one conflicts with nothing.
    setLock(fd_, F_RDLCK);
}

void FileUseLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    alone_ = false;
}

} // namespace store
