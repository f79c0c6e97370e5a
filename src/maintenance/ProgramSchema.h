#pragma once
#include <QString>
#include <QStringList>

// What a database file offered for restore may hold: only the schema objects
// the program itself makes. A trigger, a view, a table of another name, an
// index the schema script does not make, or a table whose definition carries
// more than names and plain types (a check, a default, a generated column, a
// reference) would run or change data the program never asked for.
namespace maintenance {

// Empty when every schema object of the SQLite file is the program's: its
// tables with columns of plain types (the structure editor adds and changes
// columns, so their names and types are free), and the indexes the schema
// script makes, as it makes them. Else the reason, naming the first object
// that is not.
QString checkOnlyProgramObjects(const QString &filePath, const QString &schemaPath);

// The bare words of an SQL text: what is left when strings, quoted names and
// comments are taken out, in the order they come.
QStringList bareWords(const QString &sqlText);

} // namespace maintenance
