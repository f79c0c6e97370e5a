#pragma once
#include <QString>

namespace store {

// What a column holds, as the rest of the program sees it. SQLite keeps only
// loose value types, so the kind comes from the column's declared type.
enum class FieldKind {
    Text,       // text(n): VARCHAR(n), CHAR(n), TEXT
    Memo,       // long text: MEMO, LONGTEXT
    Integer,    // INTEGER, INT, LONG, SMALLINT, BYTE
    Float,      // number: DOUBLE, FLOAT, REAL, NUMBER, SINGLE
    Currency,   // CURRENCY, MONEY: fixed point with four decimals
    Bcd,        // DECIMAL, NUMERIC, BCD
    AutoNumber, // the table's integer key, assigned on insert, read-only
    Date,       // DATE, DATETIME, TIME
    Boolean,    // yes/no: BIT, BOOLEAN, YESNO
    Unknown,    // no declared type (an expression of a statement)
};

// The kind and declared length of a declared column type ("varchar(40) null",
// "NUMBER", "CURRENCY", ...). The length is the text width for text kinds
// (255 when none is declared) and 0 otherwise. Autonumber is not a declared
// type: the table's integer key is recognised by Database::columns.
struct DeclaredKind {
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
};
DeclaredKind kindOfDeclaredType(const QString &declaredType);

// True for the kinds that hold numbers the program formats as money or
// amounts (float, currency, BCD).
bool isFloatKind(FieldKind kind);

// One column of a table, in table order.
struct ColumnInfo {
    QString name;
    QString declaredType;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
};

} // namespace store
