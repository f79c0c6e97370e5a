#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace exchange {

// A workbook that cannot be read or written; the text is for the operator.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};

// The workbook's file itself could not be made or replaced (a folder that
// takes no file, a file another program holds or the operator may not write).
class WorkbookFileUnwritable : public WorkbookError {
public:
    using WorkbookError::WorkbookError;
};

// One worksheet as read. The first row gives the column names (an empty one is
// named "F<n>", n counted from 1); the rows under it are the data. A cell is
// an invalid QVariant when empty, a QString for text, a double for a number,
// a QDate or QDateTime for a cell formatted as a date.
struct Sheet {
    QString name;
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

// A workbook opened for reading: .xls (Excel 97-2003) or .xlsx, told apart by
// the file's first bytes, not by its name.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;
    // Opens the file; throws WorkbookError when it is no workbook we can read
    // (encrypted, damaged, another kind of file).
    static std::unique_ptr<WorkbookReader> open(const QString &path);
    // Worksheet names in workbook order.
    virtual QStringList sheetNames() const = 0;
    // Reads one worksheet whole; throws WorkbookError.
    virtual Sheet sheet(int index) = 0;
};

// A new workbook of one worksheet, written row by row and put in place whole
// by finish() (a work file renamed over the name), so a failure leaves no
// half-written file and an existing file stays as it was until the end.
// The kind follows the name: ".xlsx" writes Office Open XML, anything else
// an Excel 97-2003 workbook.
class WorkbookWriter {
public:
    virtual ~WorkbookWriter() = default;
    // Throws WorkbookError when the work file cannot be made.
    static std::unique_ptr<WorkbookWriter> create(const QString &path, const QString &sheetName);
    // Cells as in Sheet: QString → text cell; int, qint64, double → number
    // cell; QDate / QDateTime → date cell (a number with a date format);
    // invalid → empty.
    virtual void addRow(const std::vector<QVariant> &cells) = 0;
    // Writes the file; throws WorkbookError.
    virtual void finish() = 0;
};

} // namespace exchange
