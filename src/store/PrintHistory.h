#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace store {

class Database;
class Dataset;

// Who printed a bill and whether it was spoiled: columns of 打印数据 the
// program fills itself. Printing sets 操作员, 打印时间 and 打印次数; voiding a
// spoiled bill sets 作废 and its time, reason and operator, and keeps the
// record with its serial and every value.
namespace history {

inline const QString OperatorField = QStringLiteral("操作员");
inline const QString PrintedAtField = QStringLiteral("打印时间");
inline const QString PrintCountField = QStringLiteral("打印次数");
inline const QString VoidField = QStringLiteral("作废");
inline const QString VoidedAtField = QStringLiteral("作废时间");
inline const QString VoidReasonField = QStringLiteral("作废原因");
inline const QString VoidOperatorField = QStringLiteral("作废操作员");

// The longest reason 作废原因 holds.
constexpr int VoidReasonLength = 100;

// The reasons offered when a bill is voided; another may be typed.
const QStringList &voidReasons();

// Adds those of the columns a database made before them lacks, each as the
// schema script declares it, in one write; rows already there keep every
// value and get the new columns empty. A database that has them all is left
// as it is, and so is one another program completed at the same moment.
void addMissingColumns(Database &db);

// The times stored in 打印时间 and 作废时间: "yyyy-MM-dd hh:mm:ss".
QString timeText(const QDateTime &time);

// Whether the current row of the print records is a voided bill (false for
// a dataset without 作废, closed or empty).
bool isVoided(const Dataset &records);
// The same for a row by index.
bool isVoidedAt(const Dataset &records, int row);
// Whether the current row was ever printed.
bool wasPrinted(const Dataset &records);

// Marks the row being edited or inserted as printed now by the operator:
// 打印次数 one more. Columns the table lacks are left out.
void stampPrinted(Dataset &records, const QString &operatorName, const QDateTime &time);

// The notice for a change refused because the bill is void.
QString voidedNotice(const Dataset &records, const QString &refused);

} // namespace history
} // namespace store
