#include "exchange/XlsxPackage.h"
#include "exchange/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <unzip.h>

namespace exchange {

XlsxPackage::XlsxPackage(const QString &path) : fileName_(QFileInfo(path).fileName())
{
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_)
        throw WorkbookError(QStringLiteral("“%1”已损坏，不能作为Excel工作簿读取").arg(fileName_));
}

XlsxPackage::~XlsxPackage()
{
    unzClose(zip_);
}

std::optional<QByteArray> XlsxPackage::part(const QString &name)
{
    const QString broken = QStringLiteral("“%1”已损坏（%2），不能作为Excel工作簿读取").arg(fileName_, name);
    // Case-insensitive, as Excel itself finds parts.
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw WorkbookError(broken);
    if (info.flag & 1)
        throw WorkbookError(QStringLiteral("“%1”已加密（设有密码），不能读取").arg(fileName_));
    if (info.uncompressed_size > quint64(kMaxPartBytes))
        throw WorkbookError(QStringLiteral("“%1”的%2太大，不能读入").arg(fileName_, name));
    if (unzOpenCurrentFile(zip_) != UNZ_OK)
        throw WorkbookError(broken);
    QByteArray bytes;
    // The size in the header is only a hint: the stream decides, within the limit.
    bytes.reserve(int(std::min<quint64>(info.uncompressed_size, 64u * 1024 * 1024)));
    char buffer[64 * 1024];
    for (;;) {
        const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
        if (n < 0) {
            unzCloseCurrentFile(zip_);
            throw WorkbookError(broken);
        }
        if (n == 0)
            break;
        if (bytes.size() + qint64(n) > kMaxPartBytes) {
            unzCloseCurrentFile(zip_);
            throw WorkbookError(QStringLiteral("“%1”的%2太大，不能读入").arg(fileName_, name));
        }
        bytes.append(buffer, n);
    }
    if (unzCloseCurrentFile(zip_) != UNZ_OK) // a wrong checksum shows here
        throw WorkbookError(broken);
    return bytes;
}

bool XlsxPackage::directoryReads()
{
    int step = unzGoToFirstFile(zip_);
    while (step == UNZ_OK)
        step = unzGoToNextFile(zip_);
    return step == UNZ_END_OF_LIST_OF_FILE;
}

QString xlsxPartName(const QString &folder, const QString &target)
{
    QString name = QUrl::fromPercentEncoding(target.toUtf8());
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    else if (!folder.isEmpty())
        name = folder + QLatin1Char('/') + name;
    name = QDir::cleanPath(name);
    while (name.startsWith(QLatin1String("../")))
        name.remove(0, 3);
    return name;
}

} // namespace exchange
