/*
 * Builds the bill register's lines and its title company from an open print-record dataset.
 * linesOf looks each named column up once, reads every row through textAt, which turns a missing
 * column (index -1) into an empty text, and sorts the lines by serial. companyOf scans one column
 * for a single shared name.
 */
#include "app/BillRegisterRows.h"

#include "store/Dataset.h"
#include "store/PrintHistory.h"

#include <algorithm>

namespace billregister {

namespace {

QString textAt(const store::Dataset &records, int row, int field)
{
    return field < 0 ? QString() : records.textAt(row, field);
}

} // namespace

std::vector<Line> linesOf(const store::Dataset &records, bool billNumbers)
{
    std::vector<Line> lines;
    if (!records.isOpen())
        return lines;
    const int serial = records.fieldIndex(QStringLiteral("打印序号"));
    const int date = records.fieldIndex(QStringLiteral("年月日"));
    // Passing -1 when the template has no 票据号码 reuses textAt's missing-column rule, so every line
    // gets an empty bill number.
    const int number = billNumbers ? records.fieldIndex(QStringLiteral("票据号码")) : -1;
    const int payee = records.fieldIndex(QStringLiteral("收款人全称"));
    const int amount = records.fieldIndex(QStringLiteral("金额"));
    const int purpose = records.fieldIndex(QStringLiteral("用途"));
    const int operatorName = records.fieldIndex(store::history::OperatorField);
    const int reason = records.fieldIndex(store::history::VoidReasonField);
    const int rows = records.rowCount();
    lines.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        Line l;
        l.serial = textAt(records, row, serial);
        l.date = textAt(records, row, date);
        l.billNumber = textAt(records, row, number);
        l.payee = textAt(records, row, payee);
        // A missing amount column gives 0 instead of reading field -1.
        l.amount = amount < 0 ? 0 : records.valueAt(row, amount).toDouble();
        l.purpose = textAt(records, row, purpose);
        l.operatorName = textAt(records, row, operatorName);
        l.voided = store::history::isVoidedAt(records, row);
        // Only voided rows carry a reason; the others keep it empty even if the column holds text.
        if (l.voided)
            l.voidReason = textAt(records, row, reason);
        lines.push_back(std::move(l));
    }
    // Serials are compared as text, so "10" sorts before "9"; stable_sort keeps rows with equal
    // serials in dataset order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.serial < b.serial; });
    return lines;
}

QString companyOf(const store::Dataset &records)
{
    const int field = records.isOpen() ? records.fieldIndex(QStringLiteral("汇出公司名称")) : -1;
    if (field < 0)
        return {};
    QString company;
    for (int row = 0; row < records.rowCount(); ++row) {
        const QString name = records.textAt(row, field).trimmed();
        if (name.isEmpty())
            continue;
        // Blank names are skipped: rows A, blank, A give A, while A then B returns empty at once.
        if (!company.isEmpty() && company != name)
            return {};
        company = name;
    }
    return company;
}

} // namespace billregister
