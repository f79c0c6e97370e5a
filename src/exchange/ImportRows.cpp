/*
 * Stores worksheet rows into a table through a dataset. The whole sheet is one write, with a
 * savepoint around each row, so a bad row is undone alone. importRows reads each target field's
 * kind and declared text length once. For each row it converts every cell with importValue, checks
 * the text length and the plan's check, then posts. printRecordRefusal is one such check.
 * importSummary and importProgressText turn the report and the running count into text for the
 * operator.
 */
#include "exchange/ImportRows.h"

#include "store/Database.h"
#include "store/Dataset.h"
#include "store/SerialNumber.h"
#include "store/StoreError.h"

#include <QDateTime>
#include <QRegularExpression>

namespace exchange {

namespace {

// Every row reuses one savepoint name. Each row's savepoint is either released, or rolled back and
// then released, before the next row sets it, so savepoints never nest.
const QString kSavepoint = QStringLiteral("zp_import_row");

// The rows skipped that the summary names one by one.
constexpr size_t kListedSkips = 20;

// The length a text column's declared type names ("varchar(100)"); 0 when
// it names none (a "text" column holds any length on both engines).
int declaredLength(const std::vector<store::ColumnInfo> &columns, const QString &name)
{
    // Matches a parenthesised number such as the one in "varchar(100)", but nothing in "text". The
    // length itself comes from ColumnInfo::size; the match only decides whether that size counts.
    static const QRegularExpression length(QStringLiteral("\\(\\s*\\d+\\s*\\)"));
    for (const store::ColumnInfo &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.kind == store::FieldKind::Text && length.match(c.declaredType).hasMatch() ? c.size : 0;
    return 0;
}

// Why a text set into a field of n characters cannot be stored: longer
// than n. The server refuses it and a file would keep it whole; the import
// says so the same way on both.
QString lengthRefusal(store::Dataset &target, const QString &name, store::FieldKind kind, int size)
{
    if (kind != store::FieldKind::Text || size <= 0)
        return {};
    // The text is counted in code points, not UTF-16 units, so a character outside the basic plane
    // counts once against the field's size.
    const qsizetype length = target.text(name).toUcs4().size();
    if (length <= size)
        return {};
    return QStringLiteral("“%1”：有%2个字，长于这个字段能存的%3个字").arg(name).arg(length).arg(size);
}

} // namespace

QVariant importValue(const QVariant &cell, store::FieldKind kind)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    // Workbooks keep dates as date-times; one at midnight is a day, so a text
    // field such as 年月日 gets "yyyy-mm-dd".
    if (cell.typeId() == QMetaType::QDateTime && cell.toDateTime().time() == QTime(0, 0))
        return kind == store::FieldKind::Date ? cell : QVariant(cell.toDateTime().date());
    // Empty text gives null, the same as an invalid cell or a missing column.
    if (cell.typeId() == QMetaType::QString && cell.toString().isEmpty())
        return {};
    return cell;
}

QString printRecordRefusal(store::Dataset &record)
{
    const QString date = record.text(QStringLiteral("年月日"));
    // Only 年月日 is checked. When it does not parse, the refusal quotes the text exactly as the
    // record holds it.
    return serial::parseBillDate(date) ? QString() : QStringLiteral("年月日“%1”不是正确的日期").arg(date);
}

QString importProgressText(int stored)
{
    return QStringLiteral("已经完成导入数据：%1条").arg(stored);
}

QString importSummary(const ImportReport &report)
{
    // Lines are joined with "\r". The note about a refused row comes before the list of skipped
    // rows.
    QString text = QStringLiteral("共完成%1条数据导入完成").arg(report.stored);
    if (report.refusedAtRow)
        text += QStringLiteral("\r第%1行被记录规则拒绝保存，从这一行起的数据没有导入。").arg(report.refusedAtRow);
    if (report.skipped.empty())
        return text;
    text += QStringLiteral("\r有%1条数据没有导入：").arg(report.skipped.size());
    // At most kListedSkips rows are named. For example, with 25 skipped rows the first 20 are
    // listed and "……" stands for the other 5.
    for (size_t i = 0; i < report.skipped.size() && i < kListedSkips; ++i)
        text += QStringLiteral("\r第%1行：%2").arg(report.skipped[i].sheetRow).arg(report.skipped[i].reason);
    if (report.skipped.size() > kListedSkips)
        text += QStringLiteral("\r……");
    return text;
}

ImportReport importRows(store::Dataset &target, const Sheet &sheet, const ImportPlan &plan,
                        const std::function<bool(int, int)> &progress)
{
    store::Database &db = target.database();
    std::vector<store::FieldKind> kinds;
    std::vector<int> sizes;
    kinds.reserve(plan.fields.size());
    // Column info is read once per import. kinds and sizes are filled in the order of plan.fields,
    // so index f addresses the same field in all three.
    const std::vector<store::ColumnInfo> columns = db.columns(target.tableName());
    for (const auto &[name, column] : plan.fields) {
        kinds.push_back(target.fieldKind(name));
        sizes.push_back(declaredLength(columns, name));
    }

    ImportReport report;
    // Controls stay disabled for the whole run. The Enable guard turns them back on however the
    // function is left, including through the rethrow at the end.
    target.disableControls();
    struct Enable {
        store::Dataset &ds;
        ~Enable() { ds.enableControls(); }
    } enable{target};

    // One write spans all rows. It is committed only when the run was not cancelled; otherwise it
    // is rolled back.
    db.beginWrite();
    try {
        int done = 0;
        for (const std::vector<QVariant> &row : sheet.rows) {
            // Row numbers follow the worksheet the operator sees, where the header is row 1. The
            // first data row (done 0) is therefore row 2.
            const int sheetRow = done + 2;
            db.execute(QStringLiteral("savepoint ") + kSavepoint, {});
            // A new row fills the rules' defaults; the paired columns override them.
            target.append();
            QString reason;
            try {
                // The loop stops at the first field that gives a reason; the remaining fields of
                // that row are not set.
                for (size_t f = 0; f < plan.fields.size() && reason.isEmpty(); ++f) {
                    const auto &[name, column] = plan.fields[f];
                    // A row shorter than the paired column index gives an invalid cell, which
                    // importValue turns into null.
                    const QVariant cell = size_t(column) < row.size() ? row[size_t(column)] : QVariant();
                    try {
                        target.setValue(name, importValue(cell, kinds[f]));
                        // The length is measured on the text the dataset holds after setValue, so
                        // a value the dataset converted to text is measured as it will be stored.
                        reason = lengthRefusal(target, name, kinds[f], sizes[f]);
                    } catch (const store::DatabaseError &e) {
                        reason = QStringLiteral("“%1”：%2").arg(name, e.text());
                    }
                }
                if (reason.isEmpty() && plan.check)
                    reason = plan.check(target);
                if (reason.isEmpty())
                    target.post();
            } catch (const store::Abort &) {
                // An Abort from post means the record rules refused the row and have already told
                // the operator. That row is undone below and the loop ends; the rows before it
                // stay.
                report.refusedAtRow = sheetRow;
            } catch (const store::DatabaseError &e) {
                reason = e.text();
            }
            // A row is kept only when it has no reason and no refusal; its savepoint is released
            // and it counts as stored.
            if (reason.isEmpty() && !report.refusedAtRow) {
                db.execute(QStringLiteral("release savepoint ") + kSavepoint, {});
                ++report.stored;
            } else {
                // The pending insert is cancelled before the database rollback. The savepoint is
                // then released so the next row can set a new one under the same name.
                target.cancel();
                db.execute(QStringLiteral("rollback to savepoint ") + kSavepoint, {});
                db.execute(QStringLiteral("release savepoint ") + kSavepoint, {});
                if (report.refusedAtRow)
                    break;
                report.skipped.push_back({sheetRow, reason});
            }
            ++done;
            // progress receives the rows handled so far, both kept and skipped, and the rows
            // stored.
            if (progress && !progress(done, report.stored)) {
                report.cancelled = true;
                break;
            }
        }
        // A cancel undoes all rows, including those already stored, so the report is cleared to
        // match. The rows still shown are refreshed away.
        if (report.cancelled) {
            db.rollbackWrite();
            report.stored = 0;
            report.skipped.clear();
            // The rows it wrote are gone again.
            target.refresh();
        } else {
            db.commitWrite();
        }
    } catch (...) {
        // Any error outside the per-row handling undoes the whole write. This covers the savepoint
        // statements, append and the commit. A pending insert is cancelled first. An error from
        // refresh is swallowed so that the error rethrown is the one that stopped the import.
        if (target.state() == store::Dataset::State::Insert)
            target.cancel();
        db.rollbackWrite();
        try {
            target.refresh();
        } catch (const store::DatabaseError &) {
        }
        throw;
    }
    return report;
}

} // namespace exchange
