/*
 * Turns the 对应号 texts typed beside worksheet columns into pairs of target field and column, or
 * into a message that refuses them. numberOf reads one text. pairColumns walks the lines in column
 * order and stops at the first number out of range or the first field that cannot take values.
 * When no line is left after that, the pairs are returned sorted by column. An empty text list
 * also counts as nothing paired.
 */
#include "exchange/ColumnPairing.h"

#include <map>

namespace exchange {

QString nothingPairedText()
{
    return QStringLiteral("导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号");
}

namespace {

// The number a 对应号 text names: 0 for "0", n for one or two digits with a
// value of at least 1, -1 for anything else.
int numberOf(const QString &text)
{
    // "0" is matched before the length and digit checks. Otherwise "00" would also reach the loop,
    // read as 0, and be refused by the n >= 1 rule; so only a lone "0" means "leave out".
    if (text == QLatin1String("0"))
        return 0;
    if (text.isEmpty() || text.size() > 2)
        return -1;
    int n = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    // "05" gives 5, "00" gives 0 and so -1, and "7x" stops in the loop with -1.
    return n >= 1 ? n : -1;
}

} // namespace

Pairing pairColumns(const QStringList &numberTexts, const QStringList &columnNames,
                    const std::vector<TargetField> &targets)
{
    Pairing out;
    // Texts past MaxImportLines are ignored. A missing column name leaves the message's column
    // part empty instead of reading past the list.
    const int lines = std::min<int>(int(numberTexts.size()), MaxImportLines);
    const int n = int(targets.size());
    bool allZero = true;
    // The field each column fills, the later column taking a field over.
    std::map<int, int> columnOfField;
    for (int k = 0; k < lines; ++k) {
        const QString &text = numberTexts[k];
        const int number = numberOf(text);
        const QString column = k < columnNames.size() ? columnNames[k] : QString();
        // Any nonzero result clears allZero, -1 included. A -1 line always returns a refusal
        // below, so only all-"0" input (or no lines at all) reaches NothingPaired.
        if (number != 0)
            allZero = false;
        if (number == 0)
            continue;
        // The first bad line ends the pairing, so later lines are never checked and fieldColumns
        // stays empty.
        if (number < 0 || number > n) {
            out.outcome = Pairing::Outcome::Refused;
            out.text = QStringLiteral("导入数据项目第%1列“%2”的对应号“%3”不是0或1到%4之间的序号。\r没有导入任何数据。")
                           .arg(k + 1)
                           .arg(column, text)
                           .arg(n);
            return out;
        }
        const TargetField &field = targets[size_t(number - 1)];
        if (!field.importable) {
            out.outcome = Pairing::Outcome::Refused;
            out.text = QStringLiteral("导入数据项目第%1列“%2”对应的“%3”由数据库自己填写，不能导入。\r没有导入任何数据。")
                           .arg(k + 1)
                           .arg(column, field.name);
            return out;
        }
        // Keyed by field, so a repeat overwrites. For example, columns 2 and 5 both typed "3"
        // leave field index 2 paired with column index 4 only.
        columnOfField[number - 1] = k;
    }
    if (allZero) {
        out.outcome = Pairing::Outcome::NothingPaired;
        out.text = nothingPairedText();
        return out;
    }
    // Re-keying by column puts the pairs in column order. Each column appears once, because the
    // map above already kept one column per field.
    std::map<int, int> fieldOfColumn;
    for (const auto &[field, column] : columnOfField)
        fieldOfColumn[column] = field;
    for (const auto &[column, field] : fieldOfColumn)
        out.fieldColumns.emplace_back(field, column);
    return out;
}

} // namespace exchange
