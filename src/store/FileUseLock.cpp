#include "store/FileUseLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace store {

namespace {

// The steps a program's lock takes: shared while the file is in use, the
// shared lock turned into the sole one and back. errno is EAGAIN when another
// program's lock is in the way.
enum class LockStep { Share, ShareToAlone, AloneToShare };

#ifdef _WIN32
// Windows locks byte ranges of an open handle: a shared lock on byte 0 while
// the file is in use, a sole one while it is replaced. A held lock cannot
// change its kind in one step there, so byte 1 is a gate: only its holder may
// let go of its shared lock to try for the sole one, or give the sole one up
// for a shared one, and no other program can take the sole lock in between.
constexpr DWORD kUseByte = 0;
constexpr DWORD kGateByte = 1;

HANDLE osHandle(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool lockByte(int fd, DWORD byte, bool alone)
{
    OVERLAPPED at{};
    at.Offset = byte;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (alone ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(osHandle(fd), flags, 0, 1, 0, &at))
        return true;
    const DWORD error = GetLastError();
    errno = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EAGAIN : EIO;
    return false;
}

bool unlockByte(int fd, DWORD byte)
{
    OVERLAPPED at{};
    at.Offset = byte;
    return UnlockFileEx(osHandle(fd), 0, 1, 0, &at);
}

bool setLock(int fd, LockStep step)
{
    if (step == LockStep::Share)
        return lockByte(fd, kUseByte, false);
    // Through the gate; its holder keeps it only for these few calls. Giving
    // the sole lock up waits for it: the gate's holder cannot get far while
    // this program holds the file alone.
    const QDeadlineTimer gateWait(step == LockStep::AloneToShare ? 2000 : 0);
    while (!lockByte(fd, kGateByte, true)) {
        if (gateWait.hasExpired()) {
            errno = EAGAIN;
            return false;
        }
        QThread::msleep(5);
    }
    bool done;
    if (step == LockStep::AloneToShare) {
        unlockByte(fd, kUseByte);
        done = lockByte(fd, kUseByte, false);
    } else {
        const bool wasShared = unlockByte(fd, kUseByte);
        done = lockByte(fd, kUseByte, true);
        const int error = errno;
        // Only a holder of the gate can take the sole lock, so the shared
        // one comes back.
        if (!done && wasShared)
            lockByte(fd, kUseByte, false);
        errno = error;
    }
    const int error = errno;
    unlockByte(fd, kGateByte);
    errno = error;
    return done;
}

int openLockFile(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    int fd = _wopen(name.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    return fd;
}
#else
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

bool setLock(int fd, LockStep step)
{
    struct flock l {};
    l.l_type = step == LockStep::ShareToAlone ? F_WRLCK : F_RDLCK;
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
#endif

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
    while (!setLock(fd, LockStep::Share)) {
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
    if (setLock(fd_, LockStep::ShareToAlone)) {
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
    setLock(fd_, LockStep::AloneToShare);
}

void FileUseLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    alone_ = false;
}

} // namespace store
