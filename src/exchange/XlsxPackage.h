#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace exchange {

// The zip package of an .xlsx opened for reading its parts by name.
class XlsxPackage {
public:
    // Parts larger than this are refused: no real worksheet comes near it and
    // a lying or bombing zip must not take the memory.
    static constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;

    // Throws WorkbookError when the file is no zip we can read.
    explicit XlsxPackage(const QString &path);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // The bytes of a part ("xl/workbook.xml"), nothing when there is no such
    // part; throws WorkbookError for a damaged, encrypted or oversized one.
    std::optional<QByteArray> part(const QString &name);
    // Whether the zip's directory reads through to its end, telling a cut
    // or damaged package from a whole one that lacks a part.
    bool directoryReads();

private:
    QString fileName_;
    void *zip_ = nullptr;
};

// A part's name from a relationship's target, relative to the folder of the
// part holding the relationship ("xl") or absolute ("/xl/...").
QString xlsxPartName(const QString &folder, const QString &target);

} // namespace exchange
