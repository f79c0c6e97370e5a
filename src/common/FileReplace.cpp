#include "common/FileReplace.h"

#include <QDir>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filereplace {

#ifdef _WIN32

namespace {

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString lastErrorText()
{
    return qt_error_string(int(GetLastError()));
}

} // namespace

std::optional<QString> renameOver(const QString &from, const QString &to)
{
    // The C library's rename refuses an existing name on Windows.
    if (MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    return lastErrorText();
}

bool renameNew(const QString &from, const QString &to)
{
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name.
    const bool moved = MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(), MOVEFILE_WRITE_THROUGH);
    if (!moved)
        DeleteFileW(nativeName(from).c_str());
    return moved;
}

bool flushToDisk(QFile &file)
{
    const int fd = file.handle();
    return fd >= 0 && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

std::pair<quint64, quint64> fileIdentity(const QString &path)
{
    // Opened for neither reading nor writing, so a file in use is no obstacle.
    HANDLE h = CreateFileW(nativeName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {0, 0};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known)
        return {0, 0};
    return {quint64(info.dwVolumeSerialNumber), (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

#else

std::optional<QString> renameOver(const QString &from, const QString &to)
{
    // rename() replaces an older file in one step, never removing it first.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool renameNew(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel refuses the rename when the name is taken, so nothing that
    // appeared meanwhile is replaced; a file system without that refusal
    // gets a hard link, which is refused the same way.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const bool linked = (errno == EINVAL || errno == ENOSYS) && ::link(source.constData(), target.constData()) == 0;
    ::unlink(source.constData());
    return linked;
}

bool flushToDisk(QFile &file)
{
    return file.handle() >= 0 && ::fsync(file.handle()) == 0;
}

std::pair<quint64, quint64> fileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

#endif

} // namespace filereplace
