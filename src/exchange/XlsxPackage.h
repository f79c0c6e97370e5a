#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>

namespace exchange {

// The zip package of an .xlsx opened for reading its parts by name.
class XlsxPackage {
public:
    // Parts larger than this are refused: no real worksheet comes near it and
    // a lying or bombing zip must not take the memory.
    static constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;
    // The longest stretch of a part without a tag's "<" or ">": a cell's text
    // of 32767 characters, escaped, is far shorter. Longer runs (whitespace
    // by the hundred megabytes) would be gathered whole by the XML reader.
    static constexpr qint64 kMaxRunBytes = 1024 * 1024;

    // Throws WorkbookError when the file is no zip we can read.
    explicit XlsxPackage(const QString &path);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // The bytes of a part ("xl/workbook.xml"), nothing when there is no such
    // part; throws WorkbookError for a damaged, encrypted or oversized one.
    std::optional<QByteArray> part(const QString &name);
    // A part read as a stream, a piece at a time, for the parts that may be
    // large (worksheets, shared strings): nothing when there is no such
    // part. The stream ends early at damage or past the limits above, and
    // fault() then says why. One stream at a time: opening another part
    // ends it.
    class Stream;
    std::unique_ptr<Stream> stream(const QString &name);
    // Whether the zip's directory reads through to its end, telling a cut
    // or damaged package from a whole one that lacks a part.
    bool directoryReads();

private:
    // Positions the zip at a part and opens it; false when there is none.
    bool openPart(const QString &name);

    QString fileName_;
    void *zip_ = nullptr;
};

class XlsxPackage::Stream final : public QIODevice {
public:
    Stream(void *zip, QString partName, QString brokenText, QString tooLargeText);
    ~Stream() override;
    bool isSequential() const override { return true; }
    // Why the stream ended early; empty when it read to its end.
    const QString &fault() const { return fault_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(const QString &why);

    void *zip_;
    QString part_;
    QString broken_;
    QString tooLarge_;
    QString fault_;
    qint64 total_ = 0;
    qint64 run_ = 0;
    bool open_ = true;
};

// A part's name from a relationship's target, relative to the folder of the
// part holding the relationship ("xl") or absolute ("/xl/...").
QString xlsxPartName(const QString &folder, const QString &target);

} // namespace exchange
