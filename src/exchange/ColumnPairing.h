#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// How the columns of a worksheet are paired with the fields of the table they
// are imported into: the operator types, beside each column, the number the
// target list shows before a field ("对应号"), or "0" to leave the column out.
namespace exchange {

// The most lines either list of the import dialog holds.
inline constexpr int MaxImportLines = 120;

// One entry of the target list, numbered from 1 in list order.
struct TargetField {
    QString name;
    // False for a field the database fills itself (an autonumber key) or one
    // the table lacks: pairing a column with it is refused.
    bool importable = true;
};

struct Pairing {
    enum class Outcome { Paired, NothingPaired, Refused };
    Outcome outcome = Outcome::Paired;
    // For Paired: each target field that takes a value (index into the target
    // list) with the worksheet column it takes it from, in column order.
    std::vector<std::pair<int, int>> fieldColumns;
    // For NothingPaired and Refused: what to tell the operator.
    QString text;
};

// The pairing the 对应号 texts give, one text per column line (columns past
// the lines are never imported). "0" leaves a column out; one or two digits
// naming 1..N pair it ("05" reads as 5). Anything else ("", "00", a letter, a
// number above N) is refused with the column named, as is a column paired
// with a field that cannot take values; when every text is "0" nothing is
// paired. Two columns paired with one field: the later column's value stays.
Pairing pairColumns(const QStringList &numberTexts, const QStringList &columnNames,
                    const std::vector<TargetField> &targets);

// The message when no column is paired.
QString nothingPairedText();

} // namespace exchange
