/*
 * Decides whether a SQLite file's schema holds only what the program's schema script would make.
 * The script is run into an in-memory database, and its tables and index shapes are collected from
 * it. Each row of the file's sqlite_master must then be one of those tables, the library's
 * sqlite_sequence table, or an index whose shape equals that of the script's index of the same
 * name. Tables are further held by checkTable to plain column types and definition words. Views,
 * triggers and anything else end the check with a reason naming the object.
 */
#include "maintenance/ProgramSchema.h"
#include "store/Database.h"
#include "store/SqliteEngine.h"
#include "store/StoreError.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace maintenance {

namespace {

// An index as the library describes it: its table, whether it is unique or
// partial and how it was made, and each column it holds (an expression has
// no name), with its order and collation.
QString indexShape(store::SqliteEngine &db, const QString &index, const QString &table)
{
    QStringList parts{table.toLower()};
    auto list = db.prepare(QStringLiteral("select \"unique\", origin, partial from pragma_index_list(?) where name = ?"));
    list->bindText(0, table.toUtf8());
    list->bindText(1, index.toUtf8());
    // An index not listed for that table gives an empty shape.
    if (!list->step())
        return {};
    parts << QString::fromUtf8(list->columnText(0)) << QString::fromUtf8(list->columnText(1))
          << QString::fromUtf8(list->columnText(2));
    auto columns = db.prepare(QStringLiteral("select seqno, cid, name, \"desc\", coll, key from pragma_index_xinfo(?)"));
    columns->bindText(0, index.toUtf8());
    while (columns->step()) {
        QStringList c;
        // Each column becomes six fields joined by ':'. Columns are joined by '|'.
        for (int i = 0; i < 6; ++i)
            // The column's number changes when the structure editor drops a
            // column before it; its name and kind (-1 the rowid, -2 an
            // expression) do not.
            c << (i == 1 ? QString::number(qMin<qint64>(columns->columnInteger(1), 0))
                         : QString::fromUtf8(columns->columnText(i)).toLower());
        parts << c.join(QLatin1Char(':'));
    }
    return parts.join(QLatin1Char('|'));
}

struct ProgramObjects {
    // Names are lower-cased on both sides, so comparison ignores case, as SQLite does for names.
    QSet<QString> tables;           // lower case
    QMap<QString, QString> indexes; // lower-case name -> shape
};

// What the schema script makes, made in memory.
ProgramObjects programObjects(const QString &schemaPath)
{
    QFile schema(schemaPath);
    // The throw is caught by checkOnlyProgramObjects and becomes the reason it returns.
    if (!schema.open(QIODevice::ReadOnly))
        throw store::DatabaseError(QStringLiteral("无法读取建库脚本“%1”。").arg(schemaPath));
    // The script is run in memory, so its objects are described by the same library that describes
    // the file. The script's text itself is never compared.
    store::SqliteEngine made(QStringLiteral(":memory:"));
    for (const QString &s : store::Database::scriptStatements(QString::fromUtf8(schema.readAll())))
        made.execute(s);
    ProgramObjects out;
    auto st = made.prepare(QStringLiteral("select type, name, tbl_name from sqlite_master"));
    while (st->step()) {
        const QString type = QString::fromUtf8(st->columnText(0));
        const QString name = QString::fromUtf8(st->columnText(1));
        if (type == QLatin1String("table"))
            out.tables << name.toLower();
        else if (type == QLatin1String("index"))
            out.indexes.insert(name.toLower(), indexShape(made, name, QString::fromUtf8(st->columnText(2))));
    }
    return out;
}

// Gives the word for an object's kind that is used in a refusal message; an unknown type gets a
// general word.
QString kindName(const QString &type)
{
    if (type == QLatin1String("table"))
        return QStringLiteral("数据表");
    if (type == QLatin1String("index"))
        return QStringLiteral("索引");
    if (type == QLatin1String("view"))
        return QStringLiteral("视图");
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    return QStringLiteral("对象");
}

// A declared type as the program writes one: a type name and an optional
// length ("VARCHAR(100)", "number", "CURRENCY").
bool isPlainType(const QString &type)
{
    // "VARCHAR(100)" and "DECIMAL(10, 2)" match. "INT CHECK(x>0)" does not, because only digits
    // may stand in the parentheses. An empty declared type does not match either, because at least
    // one letter is needed.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z][A-Za-z ]*(\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\))?$"));
    return plain.match(type.trimmed()).hasMatch();
}

// Empty when the table's columns and definition are of the kind the program
// makes; else what is not.
QString checkTable(store::SqliteEngine &db, const QString &table, const QString &sqlText)
{
    // Words a definition made by the program holds besides names and types.
    QSet<QString> allowed{QStringLiteral("create"), QStringLiteral("table"), QStringLiteral("primary"),
                          QStringLiteral("key"), QStringLiteral("autoincrement"), QStringLiteral("null"),
                          table.toLower()};
    // table_xinfo also lists hidden and generated columns, which the hidden field flags.
    auto st = db.prepare(QStringLiteral("select name, type, \"notnull\", dflt_value is not null, hidden "
                                        "from pragma_table_xinfo(?)"));
    st->bindText(0, table.toUtf8());
    bool any = false;
    while (st->step()) {
        any = true;
        const QString name = QString::fromUtf8(st->columnText(0));
        const QString type = QString::fromUtf8(st->columnText(1));
        // A NOT NULL, a default, a hidden or generated column, or a type that is not plain refuses
        // the table at once.
        if (st->columnInteger(4) != 0 || st->columnInteger(2) != 0 || st->columnInteger(3) != 0 || !isPlainType(type))
            return QStringLiteral("数据表“%1”的字段“%2”不是本程序建立的。").arg(table, name);
        allowed << name.toLower();
        // Column names and the words of their types may then appear in the definition.
        for (const QString &w : bareWords(type))
            allowed << w.toLower();
    }
    if (!any)
        return QStringLiteral("无法读取数据表“%1”的字段。").arg(table);
    // Every unquoted word of the CREATE text must be allowed. In "create table t (a varchar(10)
    // unique)", "unique" is not, so the table is refused and the message names that word. Quoted
    // names never reach this test.
    for (const QString &w : bareWords(sqlText))
        if (!allowed.contains(w.toLower()))
            return QStringLiteral("数据表“%1”的定义中有本程序不用的“%2”。").arg(table, w);
    return {};
}

} // namespace

QStringList bareWords(const QString &sqlText)
{
    QStringList out;
    const qsizetype n = sqlText.size();
    // Any character above ASCII counts as a word character, so Chinese names stay whole words.
    auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 0x7f;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sqlText[i];
        const QChar next = i + 1 < n ? sqlText[i + 1] : QChar();
        // A "--" comment runs to the newline. The newline itself is then skipped as an ordinary
        // character.
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sqlText[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sqlText.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A doubled closing mark inside stays inside; '[' has no doubling.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sqlText[i] == close) {
                    // A doubled closing mark stays inside. For example, 'it''s' is a single
                    // string.
                    if (close != QLatin1Char(']') && i + 1 < n && sqlText[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (isWordChar(c) && !c.isDigit()) {
            const qsizetype start = i;
            while (i < n && isWordChar(sqlText[i]))
                ++i;
            out << sqlText.mid(start, i - start);
        } else if (c.isDigit()) {
            // Numbers, with their dots and any letters after them, are dropped. So "varchar(10)"
            // yields only "varchar".
            while (i < n && (isWordChar(sqlText[i]) || sqlText[i] == QLatin1Char('.')))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

QString checkOnlyProgramObjects(const QString &filePath, const QString &schemaPath)
{
    try {
        const ProgramObjects ours = programObjects(schemaPath);
        store::SqliteEngine file(filePath, true);
        // Objects are read in rowid order, so the first object refused is the earliest that
        // sqlite_master lists.
        auto st = file.prepare(QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by rowid"));
        while (st->step()) {
            const QString type = QString::fromUtf8(st->columnText(0));
            const QString name = QString::fromUtf8(st->columnText(1));
            const QString table = QString::fromUtf8(st->columnText(2));
            const QString sqlText = QString::fromUtf8(st->columnText(3));
            bool ok = false;
            if (type == QLatin1String("table")) {
                // The library's own table of the numbers AUTOINCREMENT handed out.
                const bool sequence = name == QLatin1String("sqlite_sequence");
                // A table must be one of the script's tables, compared without case, or
                // sqlite_sequence.
                ok = (sequence || ours.tables.contains(name.toLower())) && table == name;
                if (ok && !sequence)
                    if (QString why = checkTable(file, name, sqlText); !why.isEmpty())
                        return why;
                // These are the words of the library's own definition of sqlite_sequence; a
                // definition with any other word is refused.
                static const QStringList sequenceWords{QStringLiteral("create"), QStringLiteral("table"),
                                                       QStringLiteral("sqlite_sequence"), QStringLiteral("name"),
                                                       QStringLiteral("seq")};
                if (ok && sequence)
                    for (const QString &w : bareWords(sqlText))
                        ok = ok && sequenceWords.contains(w.toLower());
            } else if (type == QLatin1String("index")) {
                const auto it = ours.indexes.find(name.toLower());
                // An index must carry a name the script uses and have exactly the shape the script
                // gives it.
                ok = it != ours.indexes.end() && indexShape(file, name, table) == it.value();
            }
            // Any type other than table or index, such as a view or trigger, reaches this point
            // with ok still false.
            if (!ok)
                return QStringLiteral("文件中有本程序不建立的%1“%2”。").arg(kindName(type), name);
        }
    } catch (const store::DatabaseError &e) {
        return e.text();
    }
    return {};
}

} // namespace maintenance
