#include "exchange/WorkbookWorkFile.h"
#include "exchange/Workbook.h"
#include "common/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace exchange {

WorkbookWorkFile::WorkbookWorkFile(const QString &target) : target_(target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        throw WorkbookFileUnwritable(QStringLiteral("不能在“%1”中写文件：%2")
                                .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
    work_ = file.fileName();
    // A new workbook gets the permissions an ordinary new file gets, a
    // replaced one keeps its own.
    file.setPermissions(info.exists() ? QFile::permissions(target)
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

WorkbookWorkFile::~WorkbookWorkFile()
{
    if (!placed_)
        QFile::remove(work_);
}

void WorkbookWorkFile::putInPlace()
{
    // The old file is replaced in one step; QFile::rename would refuse.
    if (const auto why = filereplace::renameOver(work_, target_)) {
        QFile::remove(work_);
        throw WorkbookFileUnwritable(QStringLiteral("不能写入“%1”：%2").arg(QDir::toNativeSeparators(target_), *why));
    }
    placed_ = true;
}

void WorkbookWorkFile::fail(const QString &why)
{
    QFile::remove(work_);
    throw WorkbookError(QStringLiteral("不能写入“%1”：%2").arg(QDir::toNativeSeparators(target_), why));
}

} // namespace exchange
