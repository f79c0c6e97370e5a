/*
 * Opens an .xlsx zip with minizip and hands out its parts, either whole as bytes or as a Stream
 * the caller reads piece by piece. Both routes go through openPart, which finds the entry, refuses
 * encrypted or oversized ones by their header, and opens it as the zip's current entry. The Stream
 * then uses that same zip handle and closes the entry when it ends, fails or is destroyed. As it
 * reads, it counts the real bytes and the runs between angle brackets, since a header's size can
 * lie. xlsxPartName turns a relationship target into the name openPart looks up.
 */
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

bool XlsxPackage::openPart(const QString &name)
{
    const QString broken = QStringLiteral("“%1”已损坏（%2），不能作为Excel工作簿读取").arg(fileName_, name);
    // Case-insensitive, as Excel itself finds parts.
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK)
        return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw WorkbookError(broken);
    // Bit 0 of a zip entry's general-purpose flags marks it as encrypted.
    if (info.flag & 1)
        throw WorkbookError(QStringLiteral("“%1”已加密（设有密码），不能读取").arg(fileName_));
    // This header check only fails fast: readData counts the real bytes again, since a header can
    // understate them.
    if (info.uncompressed_size > quint64(kMaxPartBytes))
        throw WorkbookError(QStringLiteral("“%1”的%2太大，不能读入").arg(fileName_, name));
    if (unzOpenCurrentFile(zip_) != UNZ_OK)
        throw WorkbookError(broken);
    return true;
}

std::optional<QByteArray> XlsxPackage::part(const QString &name)
{
    const std::unique_ptr<Stream> s = stream(name);
    if (!s)
        return std::nullopt;
    // readAll stops at the first -1 from readData, so a fault leaves a short array; fault() tells
    // that apart from a whole part.
    QByteArray bytes = s->readAll();
    if (!s->fault().isEmpty())
        throw WorkbookError(s->fault());
    return bytes;
}

std::unique_ptr<XlsxPackage::Stream> XlsxPackage::stream(const QString &name)
{
    if (!openPart(name))
        return nullptr;
    return std::make_unique<Stream>(zip_, name,
                                    QStringLiteral("“%1”已损坏（%2），不能作为Excel工作簿读取").arg(fileName_, name),
                                    QStringLiteral("“%1”的%2太大，不能读入").arg(fileName_, name));
}

XlsxPackage::Stream::Stream(void *zip, QString partName, QString brokenText, QString tooLargeText)
    : zip_(zip), part_(std::move(partName)), broken_(std::move(brokenText)), tooLarge_(std::move(tooLargeText))
{
    // Unbuffered, so every read reaches readData and the limits apply to the bytes as they arrive.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

XlsxPackage::Stream::~Stream()
{
    if (open_)
        unzCloseCurrentFile(zip_);
}

// Closes the entry at most once, records why, and returns -1, which QIODevice hands on as a read
// error; later reads keep returning -1 through the !open_ branch.
qint64 XlsxPackage::Stream::fail(const QString &why)
{
    if (open_)
        unzCloseCurrentFile(zip_);
    open_ = false;
    fault_ = why;
    setErrorString(why);
    return -1;
}

qint64 XlsxPackage::Stream::readData(char *data, qint64 maxSize)
{
    // After a normal end fault_ is empty and 0 means end of data; after fail it stays -1.
    if (!open_)
        return fault_.isEmpty() ? 0 : -1;
    // The size in the header is only a hint: the stream decides, within the limit.
    const int n = unzReadCurrentFile(zip_, data, unsigned(std::min<qint64>(maxSize, 64 * 1024)));
    if (n < 0)
        return fail(broken_);
    if (n == 0) {
        open_ = false;
        if (unzCloseCurrentFile(zip_) != UNZ_OK) // a wrong checksum shows here
            return fail(broken_);
        return 0;
    }
    total_ += n;
    if (total_ > kMaxPartBytes)
        return fail(tooLarge_);
    // run_ carries over between reads, so a run split across two 64 KiB pieces is counted whole:
    // 600 KiB without a bracket followed by 500 KiB more fails in the later read, once run_ passes
    // 1 MiB.
    for (int i = 0; i < n; ++i) {
        if (data[i] == '<' || data[i] == '>')
            run_ = 0;
        else if (++run_ > kMaxRunBytes)
            return fail(tooLarge_);
    }
    return n;
}

bool XlsxPackage::directoryReads()
{
    // A cut or damaged central directory stops the walk with some other code, so only reaching
    // UNZ_END_OF_LIST_OF_FILE counts as whole.
    int step = unzGoToFirstFile(zip_);
    while (step == UNZ_OK)
        step = unzGoToNextFile(zip_);
    return step == UNZ_END_OF_LIST_OF_FILE;
}

// Example: folder "xl" with target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml";
// target "/xl/styles.xml" gives "xl/styles.xml"; folder "xl/worksheets" with target
// "../media/a%20b.png" decodes, joins and cleans to "xl/media/a b.png".
QString xlsxPartName(const QString &folder, const QString &target)
{
    QString name = QUrl::fromPercentEncoding(target.toUtf8());
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    else if (!folder.isEmpty())
        name = folder + QLatin1Char('/') + name;
    name = QDir::cleanPath(name);
    // A leading "../" that cleanPath keeps would climb above the package root: "xl/../../x.xml"
    // cleans to "../x.xml", and this loop makes it "x.xml".
    while (name.startsWith(QLatin1String("../")))
        name.remove(0, 3);
    return name;
}

} // namespace exchange
