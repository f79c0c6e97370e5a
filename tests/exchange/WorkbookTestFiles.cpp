/*
 * Writes each named part into a new zip at path, deflated at the default level; if the zip cannot
 * be created, it returns without writing anything.
 */
#include "WorkbookTestFiles.h"

#include <zip.h>

void writeZip(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return;
    for (const auto &[name, bytes] : parts) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}
