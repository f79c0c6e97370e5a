#pragma once
#include <QByteArray>
#include <QString>

namespace store {

// A failure as the database engine reported it: SQLite's result code, or
// libpq's connection status and the SQLSTATE of the statement's error; and
// the engine's own text, in English.
struct EngineFailure {
    enum class Engine : unsigned char { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    // SQLite: the result code, extended or primary.
    int sqliteCode = 0;
    // PostgreSQL: the connection is not up (never was, or was lost).
    bool connectionDown = false;
    // PostgreSQL: the five characters of the error's SQLSTATE; empty when the
    // server sent none (the connection failed before it could).
    QByteArray sqlState;
    QString engineText;

    static EngineFailure sqlite(int code, const QString &text) { return {Engine::Sqlite, code, false, {}, text}; }
    static EngineFailure postgres(bool connectionDown, const QByteArray &sqlState, const QString &text)
    {
        return {Engine::Postgres, 0, connectionDown, sqlState, text};
    }
};

// What the clerk reads of it: for the common failures (not a database,
// damaged, locked, busy, disk full, read-only, server lost or refused) a
// Chinese sentence that says what to do, with the engine's text on the line
// after it; for the others the engine's text alone.
QString clerkText(const EngineFailure &failure);

} // namespace store
