#pragma once
#include "store/FieldKind.h"

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the structure editor, apart from its widgets: what an operator
// may type as a field name and length, which columns the program cannot do
// without, and the data-definition statements built from them.
namespace maintenance {

// The type choice "类型": 字符串, 数字, 日期 at positions 0, 1, 2.
QStringList typeChoices();
// Shown for a column of a kind the editor does not create.
QString unknownTypeText();
// The choice shown for a column of a kind (text, number, date), else 未知类型.
QString typeChoiceFor(store::FieldKind kind);

// Empty when the text may name a field: letters (Chinese too), digits and
// underscores, not starting with a digit, at most 64 characters. Else the
// message that says why not. Only such a name goes into a statement.
QString checkFieldName(const QString &name);
// The length typed for a text field, 1..4000; nothing for anything else.
std::optional<int> fieldLength(const QString &text);
QString fieldLengthError();

// True for a column the program reads or writes by its name (the print
// serial, the amount, the bill's bank and type, the keys that join attached
// rows and accounts, the operators' rights ...): dropping it or changing its
// type would break every bill printed or the login.
bool isProgramColumn(const QString &table, const QString &column);

// "alter table "T" add "N" varchar(60) null" and the like for the type at
// position typeIndex (0 text of the given length, 1 number, 2 date); names
// are quoted as identifiers, so they must have passed checkFieldName or be
// a table's own name. Nothing for another position.
std::optional<QString> addFieldStatement(const QString &table, const QString &name, int typeIndex, int length);
QString dropFieldStatement(const QString &table, const QString &column);
// The declared type a modified field gets: text of the given length.
QString textFieldType(int length);
// Counts the rows whose value of the column, as text (numbers and dates
// too), is longer than the length bound to its one mark: the rows a change to
// a text of that length would cut. The same statement on both engines.
QString longerValuesStatement(const QString &table, const QString &column);
// Asked before such a change: it cuts the rows counted unless the operator
// says no.
QString cutValuesQuestion(const QString &column, int rows, int length);

} // namespace maintenance
