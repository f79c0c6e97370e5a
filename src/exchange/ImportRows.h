#pragma once
#include "exchange/Workbook.h"
#include "store/FieldKind.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace store {
class Dataset;
}

// Worksheet rows stored into a table through a dataset and its rules.
namespace exchange {

struct ImportPlan {
    // Target field name and the worksheet column that fills it.
    std::vector<std::pair<QString, int>> fields;
    // Says why a row, its values assigned, must not be stored (empty: it may
    // be). For rules that would otherwise only refuse the post, so the
    // operator learns the row and the reason instead.
    std::function<QString(store::Dataset &)> check;
};

struct SkippedRow {
    int sheetRow = 0; // as the operator sees the worksheet: the header is row 1
    QString reason;
};

struct ImportReport {
    int stored = 0;
    std::vector<SkippedRow> skipped;
    bool cancelled = false;
    // The sheet row at which the record rules refused a row (they have said
    // why); it and the rows after it were not imported. 0 when none was.
    int refusedAtRow = 0;
};

// Stores every data row of the sheet as a new row of the dataset (open on the
// target table, its rules attached), all in one write: a row that breaks a
// rule or cannot take a value (a text longer than its field's declared length
// among them, on both engines) is rolled back alone, noted and skipped, the
// others are kept. A row the record rules refuse when it is stored ends the
// import there: the rules have shown their reason, and what they refuse (no
// serial number left to give) they would refuse for the rows after it too;
// the rows before it are kept. progress(rows done, rows stored) is called after each row;
// when it answers false everything is rolled back and the report says so.
// An error that is no row's fault (the write cannot begin or be committed, a
// new row cannot be started) rolls everything back and is raised.
ImportReport importRows(store::Dataset &target, const Sheet &sheet, const ImportPlan &plan,
                        const std::function<bool(int done, int stored)> &progress);

// The check of print records: the rules refuse a record whose 年月日 is no
// date; this says so with the date, before the rules are asked.
QString printRecordRefusal(store::Dataset &record);

// A cell as a field of that kind takes it: empty cells give null; a date
// with no time of day is a date, whatever the cell kept.
QVariant importValue(const QVariant &cell, store::FieldKind kind);

// "共完成N条数据导入完成", then the skipped rows with their reasons.
QString importSummary(const ImportReport &report);
// The progress text of the status bar.
QString importProgressText(int stored);

} // namespace exchange
