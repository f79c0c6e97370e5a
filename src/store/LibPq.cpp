/*
 * Loads the PostgreSQL client library at run time and fills a table of its function pointers, once
 * per run, for the server code to call through libPq().
 */
#include "store/LibPq.h"
#include "store/StoreError.h"

#include <QLibrary>

namespace store {

namespace {

// Looks a function up by its exported name and casts it to the member's pointer type; a missing
// name aborts the whole load with a DatabaseError that names it.
template <typename F>
void resolve(QLibrary &library, F &function, const char *name)
{
    function = reinterpret_cast<F>(library.resolve(name));
    if (!function)
        throw DatabaseError(QStringLiteral("PostgreSQL客户端库 libpq 缺少函数 %1。").arg(QLatin1String(name)));
}

LibPq load()
{
#ifdef _WIN32
    // Shipped beside the program as libpq.dll.
    QLibrary library(QStringLiteral("libpq"));
    // Used only in the load error message, to say what should be shipped or installed.
    const QString where = QStringLiteral("libpq.dll");
#else
    // On Unix the version number makes QLibrary look for libpq.so.5 rather than any libpq.
    QLibrary library(QStringLiteral("pq"), 5);
    const QString where = QStringLiteral("Debian软件包 libpq5");
#endif
    // A failed load throws before any lookup, carrying the system's reason from errorString.
    if (!library.load())
        throw DatabaseError(QStringLiteral("无法载入PostgreSQL客户端库 libpq（%1）：%2").arg(where, library.errorString()));
    // Every pointer is set before the table is returned; one missing function means no table is
    // returned at all.
    LibPq found;
    resolve(library, found.PQbackendPID, "PQbackendPID");
    resolve(library, found.PQclear, "PQclear");
    resolve(library, found.PQcmdTuples, "PQcmdTuples");
    resolve(library, found.PQconnectdbParams, "PQconnectdbParams");
    resolve(library, found.PQconnectdb, "PQconnectdb");
    resolve(library, found.PQconninfo, "PQconninfo");
    resolve(library, found.PQconninfoFree, "PQconninfoFree");
    resolve(library, found.PQconninfoParse, "PQconninfoParse");
    resolve(library, found.PQconsumeInput, "PQconsumeInput");
    resolve(library, found.PQdescribePrepared, "PQdescribePrepared");
    resolve(library, found.PQerrorMessage, "PQerrorMessage");
    resolve(library, found.PQexec, "PQexec");
    resolve(library, found.PQexecPrepared, "PQexecPrepared");
    resolve(library, found.PQfinish, "PQfinish");
    resolve(library, found.PQfname, "PQfname");
    resolve(library, found.PQfreemem, "PQfreemem");
    resolve(library, found.PQftype, "PQftype");
    resolve(library, found.PQgetisnull, "PQgetisnull");
    resolve(library, found.PQgetlength, "PQgetlength");
    resolve(library, found.PQgetvalue, "PQgetvalue");
    resolve(library, found.PQnfields, "PQnfields");
    resolve(library, found.PQnotifies, "PQnotifies");
    resolve(library, found.PQntuples, "PQntuples");
    resolve(library, found.PQprepare, "PQprepare");
    resolve(library, found.PQreset, "PQreset");
    resolve(library, found.PQresultErrorField, "PQresultErrorField");
    resolve(library, found.PQresultStatus, "PQresultStatus");
    resolve(library, found.PQsetClientEncoding, "PQsetClientEncoding");
    resolve(library, found.PQsocket, "PQsocket");
    resolve(library, found.PQstatus, "PQstatus");
    resolve(library, found.PQtransactionStatus, "PQtransactionStatus");
    // The library stays loaded for the rest of the run (QLibrary's end does
    // not unload it).
    return found;
}

} // namespace

const LibPq &libPq()
{
    // A failed load is tried again at the next call.
    static const LibPq pq = load();
    // The reference stays valid for the rest of the run, since the table is a function-local
    // static.
    return pq;
}

} // namespace store
