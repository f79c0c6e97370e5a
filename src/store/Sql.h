#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Pieces of SQL text. Statements are kept as lines so that a command can show
// or compare them; values go in through these helpers so that a quote in a
// value is just a character and never ends the literal.
namespace sql {

// The value as an SQL text literal: between single quotes, quotes inside doubled.
QString quoted(const QString &value);

// A name (table or column) as an SQL identifier between double quotes. Use it
// only for names already checked against the database.
QString identifier(const QString &name);

// True for a name that can stand bare in a statement as a table or column
// name: not empty, and no blank, quote, bracket, operator or separator in it.
// A name typed by the operator must pass this (and, for an existing column,
// be found in the table) before it goes into a statement.
bool isPlainName(const QString &name);

// A pattern for "like ?" + LikeEscape: the value's own %, _ and \ escaped so
// that they match only themselves, between the wildcards before and after
// ("%" on both sides finds the value anywhere). The escape is said, not
// assumed, so the statement means the same on SQLite (no escape unless said)
// and PostgreSQL (backslash unless said).
QString likePattern(const QString &before, const QString &value, const QString &after);
inline const QString LikeEscape = QStringLiteral(" escape '\\'");

// Searching with letter case ignored, one rule on both engines: the column's
// value as text (a number in the text it shows; LIKE on the server takes no
// number) with the Latin letters A-Z made small, every other character as
// stored, whatever the server's locale would fold ("C" is byte order on both
// engines). Compared by "like" with a caseBlindPattern; the column name is
// one of the table's, checked before.
QString caseBlindText(const QString &column);
// likePattern with the Latin letters A-Z made small.
QString caseBlindPattern(const QString &before, const QString &value, const QString &after);

// The lines of a statement joined the way the program joins them (CR LF).
QString join(const QStringList &lines);

// The text as a plain decimal number literal ("100", "-2.5", ".5"), or nothing
// when it is not one. For values compared without quotes.
std::optional<QString> numberLiteral(const QString &text);

} // namespace sql
