/*
 * Reads Excel 97-2003 workbooks through FreeXL. The constructor limits the file size, screens the
 * whole file with xlsScreenFault and opens the FreeXL handle. It then refuses encrypted workbooks,
 * notes the 1904 date system and lists the sheet names. FreeXL's open results become messages for
 * the operator, and an encrypted .xlsx is told apart from other files that are not workbooks.
 * sheet() walks every cell of one worksheet into a SheetGrid. Numbers become doubles, and FreeXL's
 * date texts are turned back into serials and then into QDate or QDateTime.
 */
#include "exchange/XlsReader.h"
#include "exchange/WorkbookCells.h"
#include "exchange/XlsScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace exchange {

namespace {

// Excel 97-2003 itself stops near this size; FreeXL holds the whole file.
constexpr qint64 kMaxXlsBytes = 512LL * 1024 * 1024;

QString damaged(const QString &path)
{
    return QStringLiteral("“%1”已损坏，不能作为Excel工作簿读取").arg(QFileInfo(path).fileName());
}

QString encrypted(const QString &path)
{
    return QStringLiteral("“%1”已加密（设有密码），不能读取；请在Excel中取消密码后另存再导入")
        .arg(QFileInfo(path).fileName());
}

// An encrypted .xlsx is a compound file too, holding the zip package in a
// stream FreeXL knows nothing of; tell it by the stream names in the directory.
bool holdsEncryptedPackage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most the first 64 MiB are searched. A name past that point is not found, and the file is
    // reported as not a workbook.
    const QByteArray bytes = file.read(64 * 1024 * 1024);
    // The name is searched as UTF-16 code units in this machine's byte order, without the
    // terminator. sizeof gives 17 units × 2 bytes, minus 2 bytes for the terminating zero.
    static const QByteArray name = QByteArray::fromRawData(
        reinterpret_cast<const char *>(u"EncryptedPackage"), int(sizeof(u"EncryptedPackage") - 2));
    return bytes.contains(name);
}

// FreeXL turns a date cell's serial into text by counting days forward from
// 1900-01-01 (1904-01-02) as if every fourth year were a leap year, so from
// March 2100 on its dates drift a day per century. Counting its text back the
// same way gives the serial again, which is then read right.
qint64 countedDays(int year, int month, int day, int fromYear)
{
    // February gets 29 days in every year divisible by 4, as FreeXL counts, including 1900.
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    qint64 days = 0;
    // Worked example: year 1900, month 3, day 1 counts 31 + 29 = 60 days. The + 1 in dateCell then
    // gives 61, the serial excelSerial gives for kFirstTrue1900Day.
    for (int y = fromYear; y < year; ++y)
        days += y % 4 == 0 ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += kMonthDays[m - 1] + (m == 2 && year % 4 == 0 ? 1 : 0);
    return days + day - 1;
}

// "HH:MM:SS" as seconds; FreeXL may write 24:00:00 for a time rounded up.
std::optional<int> secondsOf(QStringView text)
{
    // A text of 24:00:00 gives 86400 seconds, which carries into the next day when added below.
    bool okH = false, okM = false, okS = false;
    const int h = text.mid(0, 2).toInt(&okH);
    const int m = text.mid(3, 2).toInt(&okM);
    const int s = text.mid(6, 2).toInt(&okS);
    if (text.size() != 8 || !okH || !okM || !okS)
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

QVariant dateCell(int type, const char *text, DateSystem system)
{
    const QString s = QString::fromLatin1(text);
    // 1899-12-30 is kBase1900, day 0. addSecs moves the moment into the next day when FreeXL wrote
    // 24:00:00.
    if (type == FREEXL_CELL_TIME) { // a time of day alone: the serial's day 0
        const std::optional<int> seconds = secondsOf(s);
        return seconds ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(*seconds)) : QVariant();
    }
    bool okY = false, okM = false, okD = false;
    const int year = QStringView(s).mid(0, 4).toInt(&okY);
    const int month = QStringView(s).mid(5, 2).toInt(&okM);
    const int day = QStringView(s).mid(8, 2).toInt(&okD);
    // At least "yyyy-mm-dd" is required, and years before 1900 are refused. The day is not checked
    // here; fromExcelSerial bounds the serial that results.
    if (s.size() < 10 || !okY || !okM || !okD || month < 1 || month > 12 || year < 1900)
        return {};
    const bool from1900 = system == DateSystem::From1900;
    // The 1900 count gets + 1 because serial 1 is the first day of 1900, which countedDays counts
    // as 0.
    double serial = double(countedDays(year, month, day, from1900 ? 1900 : 1904) + (from1900 ? 1 : 0));
    if (type == FREEXL_CELL_DATETIME) {
        const std::optional<int> seconds = secondsOf(QStringView(s).mid(11));
        if (!seconds)
            return {};
        serial += *seconds / 86400.0;
    }
    // fromExcelSerial rounds to the second and gives an invalid value for a serial outside its
    // range. SheetGrid::set then leaves that cell out.
    return fromExcelSerial(serial, type == FREEXL_CELL_DATETIME, system);
}

} // namespace

XlsReader::XlsReader(const QString &path) : path_(path)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw WorkbookError(QStringLiteral("不能打开“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        // The size is checked before readAll, so an oversized file is never loaded into memory.
        if (file.size() > kMaxXlsBytes)
            throw WorkbookError(QStringLiteral("“%1”太大，不能读取").arg(QFileInfo(path).fileName()));
        // The whole file is screened before FreeXL sees it. A fault is named after the file name.
        const QString fault = xlsScreenFault(file.readAll());
        if (!fault.isEmpty())
            throw WorkbookError(QStringLiteral("“%1”%2").arg(QFileInfo(path).fileName(), fault));
    }
    const QByteArray name = QFile::encodeName(path);
    const void *handle = nullptr;
    const int opened = freexl_open(name.constData(), &handle);
    // The handle is owned before the result is checked, so every exit from the constructor closes
    // it. unique_ptr never calls its deleter on a null handle.
    handle_.reset(handle);
    if (opened != FREEXL_OK) {
        if (opened == FREEXL_FILE_NOT_FOUND)
            throw WorkbookError(QStringLiteral("不能打开“%1”").arg(QDir::toNativeSeparators(path)));
        // The search for an encrypted package runs only when FreeXL finds no BIFF workbook.
        if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND && holdsEncryptedPackage(path))
            throw WorkbookError(encrypted(path));
        if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            throw WorkbookError(QStringLiteral("“%1”不是Excel工作簿").arg(QFileInfo(path).fileName()));
        if (opened == FREEXL_INSUFFICIENT_MEMORY)
            throw WorkbookError(QStringLiteral("内存不足，不能读取“%1”").arg(QFileInfo(path).fileName()));
        throw WorkbookError(damaged(path));
    }
    unsigned int info = 0;
    // A failure to get the password state counts as encrypted, the same as a password actually
    // being set.
    if (freexl_get_info(handle_.get(), FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info != FREEXL_BIFF_PLAIN)
        throw WorkbookError(encrypted(path));
    unsigned int dateMode = 0;
    // dates_ is changed only when FreeXL reports the 1904 mode. A failed query keeps the value it
    // had.
    if (freexl_get_info(handle_.get(), FREEXL_BIFF_DATEMODE, &dateMode) == FREEXL_OK
        && dateMode == FREEXL_BIFF_DATEMODE_1904)
        dates_ = DateSystem::From1904;
    unsigned int count = 0;
    if (freexl_get_info(handle_.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw WorkbookError(damaged(path));
    // Sheet indexes go to FreeXL as unsigned short, so the count is capped below 0xFFFF.
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char *sheetName = nullptr;
        if (freexl_get_worksheet_name(handle_.get(), static_cast<unsigned short>(i), &sheetName) != FREEXL_OK)
            throw WorkbookError(damaged(path));
        // A sheet without a name is called Sheet<n>, with n counted from 1.
        names_ << (sheetName ? QString::fromUtf8(sheetName) : QStringLiteral("Sheet%1").arg(i + 1));
    }
}

void XlsReader::Close::operator()(const void *handle) const
{
    freexl_close(handle);
}

Sheet XlsReader::sheet(int index)
{
    if (index < 0 || index >= names_.size())
        throw WorkbookError(QStringLiteral("工作簿中没有第%1个工作表").arg(index + 1));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle_.get(), static_cast<unsigned short>(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle_.get(), &rows, &columns) != FREEXL_OK)
        throw WorkbookError(damaged(path_));
    // The grid's bounds are the 97-2003 format's limits, so cells beyond them are reported as
    // damage.
    SheetGrid grid(kMaxXlsRows, kMaxXlsColumns);
    // FreeXL's dimensions are counts, not the last index.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_.get(), r, c, &value) != FREEXL_OK)
                throw WorkbookError(damaged(path_));
            switch (value.type) {
            case FREEXL_CELL_INT:
                // Integer cells become doubles, the one number type a Sheet holds.
                grid.set(r, c, double(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                grid.set(r, c, value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // A text cell that gives no text is left empty.
                if (value.value.text_value)
                    grid.set(r, c, QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (value.value.text_value)
                    grid.set(r, c, dateCell(value.type, value.value.text_value, dates_));
                break;
            // Any other cell type, empty cells among them, is left out of the grid.
            default:
                break;
            }
        }
    }
    // The sheet keeps the name listed in the constructor, including a generated Sheet<n>.
    return grid.take(names_.at(index));
}

} // namespace exchange
