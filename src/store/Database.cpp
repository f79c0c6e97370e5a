#include "store/Database.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

namespace {

QAtomicInt connectionCounter;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Opens the connection and reads the catalogue: SQLite opens any file lazily,
// so only a read proves the file is a database. Empty when it is, else why not.
QString openAndProbe(QSqlDatabase &db)
{
    // SQLite takes an empty file for a database without tables; for the
    // program it is no database at all.
    if (QFileInfo(db.databaseName()).size() == 0)
        return QStringLiteral("文件是空的。");
    if (!db.open())
        return errorText(db.lastError());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
        return errorText(q.lastError());
    return {};
}

QString uniqueConnectionName()
{
    return QStringLiteral("zp_store_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
}

// The statements of a schema script: separated by ';' at a line end, with
// "--" comment lines left out.
QStringList schemaStatements(const QString &script)
{
    QStringList out;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            QString s = current.trimmed();
            s.chop(1);
            if (!s.trimmed().isEmpty())
                out << s;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void runOn(QSqlDatabase db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(statement))
        throw DatabaseError(errorText(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
}

// A database file the program must make: none there, or an empty one (left
// by a program stopped while making it, or made by hand).
bool isMissingOrEmpty(const QString &filePath)
{
    const QFileInfo info(filePath);
    return !info.exists() || (info.isFile() && info.size() == 0);
}

// Makes a new database file from the statements of a schema script. Empty
// when done, else why not.
QString buildDatabase(const QString &path, const QStringList &statements)
{
    const QString name = uniqueConnectionName();
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            reason = errorText(db.lastError());
        } else {
            try {
                runOn(db, QStringLiteral("begin"));
                for (const QString &s : statements)
                    runOn(db, s);
                runOn(db, QStringLiteral("commit"));
            } catch (const DatabaseError &e) {
                reason = e.text();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}

// Moves a finished work file to the database's place unless another program
// put a database there first; then the work file is simply not used. Every
// program making the database looks and moves under one lock file, so two
// can never both find the place free. Empty when the place holds a database
// now, else why not.
QString putInPlace(const QString &work, const QString &filePath)
{
    QLockFile lock(filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        return QStringLiteral("另一个程序正在建立它，等待超时。");
    if (!isMissingOrEmpty(filePath))
        return {};
    if (QFileInfo::exists(filePath) && !QFile::remove(filePath))
        return QStringLiteral("无法替换空的数据库文件。");
    if (!QFile::rename(work, filePath))
        return QStringLiteral("无法写入文件。");
    return {};
}

// Statements after which what is known of the tables' columns may be wrong
// (a rolled-back transaction may have held data definition).
bool isDataDefinition(const QString &statement)
{
    static const QRegularExpression definition(QStringLiteral("^\\s*(create|alter|drop|rollback)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return definition.match(statement).hasMatch();
}

} // namespace

Database::Database() : connectionName_(uniqueConnectionName()) {}

Database::~Database()
{
    close();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

QSqlDatabase Database::handle() const
{
    QSqlDatabase db = connection();
    if (!db.isValid() || !db.isOpen())
        throw DatabaseError(QStringLiteral("数据库没有连接。"));
    return db;
}

void Database::open(const QString &filePath)
{
    close();
    QFileInfo info(filePath);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("找不到数据库文件“%1”。").arg(filePath));
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        reason = openAndProbe(db);
    }
    if (!reason.isEmpty()) {
        {
            QSqlDatabase db = connection();
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
        throw DatabaseError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(filePath, reason));
    }
    path_ = filePath;
    noteStructureChange();
}

void Database::openOrCreate(const QString &filePath, const QString &schemaPath)
{
    if (!isMissingOrEmpty(filePath)) {
        open(filePath);
        return;
    }
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("找不到数据库文件“%1”，也无法读取建库脚本“%2”。").arg(filePath, schemaPath));
    const QStringList statements = schemaStatements(QString::fromUtf8(schema.readAll()));

    // Several programs may start together on a folder without a database:
    // each builds its own work file beside the database, and only one is put
    // in place. A failure never leaves a half-made database where the
    // program looks for one.
    const QString work = QStringLiteral("%1.%2-%3.new")
                             .arg(filePath)
                             .arg(QCoreApplication::applicationPid())
                             .arg(connectionCounter.fetchAndAddRelaxed(1));
    struct RemoveWork {
        QString path;
        ~RemoveWork()
        {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } removeWork{work};
    QFile::remove(work);
    QString reason = buildDatabase(work, statements);
    if (reason.isEmpty())
        reason = putInPlace(work, filePath);
    if (!reason.isEmpty())
        throw DatabaseError(QStringLiteral("无法建立数据库文件“%1”：%2").arg(filePath, reason));
    open(filePath);
}

void Database::close()
{
    noteStructureChange();
    writeDepth_ = 0;
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QStringList Database::tableNames() const
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select name from sqlite_master where type = 'table' "
                               "and name not like 'sqlite\\_%' escape '\\' order by name")))
        throw DatabaseError(errorText(q.lastError()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString Database::findTable(const QString &name) const
{
    for (const QString &t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

std::vector<ColumnInfo> Database::columns(const QString &table) const
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select name, type, pk from pragma_table_xinfo(?) where hidden = 0 order by cid"));
    q.addBindValue(table);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
    std::vector<ColumnInfo> out;
    int keyColumns = 0;
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        c.declaredType = q.value(1).toString();
        const DeclaredKind k = kindOfDeclaredType(c.declaredType);
        c.kind = k.kind;
        c.size = k.size;
        if (q.value(2).toInt() > 0) {
            ++keyColumns;
            // An INTEGER key is the table's rowid: the engine numbers it on insert.
            if (c.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                c.kind = FieldKind::AutoNumber;
        }
        out.push_back(c);
    }
    if (keyColumns > 1)
        for (ColumnInfo &c : out)
            if (c.kind == FieldKind::AutoNumber)
                c.kind = FieldKind::Integer;
    return out;
}

QStringList Database::columnNames(const QString &table) const
{
    QStringList out;
    for (const ColumnInfo &c : columns(table))
        out << c.name;
    return out;
}

bool Database::hasColumn(const QString &table, const QString &column) const
{
    for (const ColumnInfo &c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::execute(const QString &statement)
{
    static const QRegularExpression alterColumn(
        QStringLiteral("^\\s*alter\\s+table\\s+(\\S+)\\s+alter\\s+column\\s+(\\S+)\\s+(.*\\S)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    auto m = alterColumn.match(statement);
    if (m.hasMatch()) {
        changeColumnType(m.captured(1), m.captured(2), m.captured(3));
        return;
    }
    if (isDataDefinition(statement))
        noteStructureChange();
    runOn(handle(), statement);
}

int Database::execute(const QString &statement, const QVariantList &values)
{
    if (isDataDefinition(statement))
        noteStructureChange();
    QSqlQuery q(handle());
    if (!q.prepare(statement))
        throw DatabaseError(errorText(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &statement, const QVariantList &values) const
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw DatabaseError(errorText(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
    return q.next() ? q.value(0) : QVariant();
}

void Database::changeColumnType(const QString &table, const QString &column, const QString &declaredType)
{
    noteStructureChange();
    const QString t = findTable(table);
    if (t.isEmpty())
        throw DatabaseError(QStringLiteral("no such table: %1").arg(table));
    QString c;
    for (const ColumnInfo &info : columns(t))
        if (info.name.compare(column, Qt::CaseInsensitive) == 0)
            c = info.name;
    if (c.isEmpty())
        throw DatabaseError(QStringLiteral("no such column: %1").arg(column));
    // Only a plain type name with an optional numeric length and "null" may
    // go into the new table's definition.
    static const QRegularExpression typeText(
        QStringLiteral("^([A-Za-z][A-Za-z ]*?)\\s*(\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\))?(\\s+null)?$"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = typeText.match(declaredType.trimmed());
    if (!m.hasMatch())
        throw DatabaseError(QStringLiteral("字段类型“%1”不正确。").arg(declaredType));
    QString type = m.captured(1).trimmed() + m.captured(2).simplified().remove(QLatin1Char(' '));
    rebuildTable(t, c, type);
}

void Database::rebuildTable(const QString &table, const QString &column, const QString &declaredType)
{
    QSqlDatabase db = handle();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"));
    q.addBindValue(table);
    if (!q.exec() || !q.next())
        throw DatabaseError(errorText(q.lastError()));
    const bool autoIncrement = q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    q.finish();

    q.prepare(QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?) order by cid"));
    q.addBindValue(table);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
    QStringList definitions, names, keys;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const bool changed = name == column;
        QString def = sql::identifier(name) + QLatin1Char(' ') + (changed ? declaredType : q.value(1).toString());
        if (q.value(4).toInt() > 0)
            keys << sql::identifier(name);
        if (!changed && q.value(2).toInt())
            def += QLatin1String(" not null");
        if (!changed && !q.value(3).isNull())
            def += QLatin1String(" default ") + q.value(3).toString();
        definitions << def;
        names << sql::identifier(name);
    }
    q.finish();
    if (keys.size() == 1) {
        for (QString &d : definitions)
            if (d.startsWith(keys.first() + QLatin1Char(' '))) {
                d += QLatin1String(" primary key");
                if (autoIncrement)
                    d += QLatin1String(" autoincrement");
            }
    } else if (keys.size() > 1) {
        definitions << QStringLiteral("primary key (%1)").arg(keys.join(QLatin1String(", ")));
    }

    QStringList indexes;
    q.prepare(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"));
    q.addBindValue(table);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()));
    while (q.next())
        indexes << q.value(0).toString();
    q.finish();

    const QString work = sql::identifier(QStringLiteral("zp_rebuild_") + table);
    const QString cols = names.join(QLatin1String(", "));
    if (!db.transaction())
        throw DatabaseError(errorText(db.lastError()));
    try {
        runOn(db, QStringLiteral("create table %1 (%2)").arg(work, definitions.join(QLatin1String(", "))));
        runOn(db, QStringLiteral("insert into %1 (%2) select %2 from %3").arg(work, cols, sql::identifier(table)));
        runOn(db, QStringLiteral("drop table %1").arg(sql::identifier(table)));
        runOn(db, QStringLiteral("alter table %1 rename to %2").arg(work, sql::identifier(table)));
        for (const QString &index : indexes)
            runOn(db, index);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString reason = errorText(db.lastError());
        db.rollback();
        throw DatabaseError(reason);
    }
}

void Database::beginWrite()
{
    if (writeDepth_ == 0)
        runOn(handle(), QStringLiteral("begin immediate"));
    ++writeDepth_;
}

void Database::commitWrite()
{
    if (writeDepth_ == 0 || --writeDepth_ > 0)
        return;
    try {
        runOn(handle(), QStringLiteral("commit"));
    } catch (const DatabaseError &) {
        // A refused commit (another program still reading the file) leaves
        // the write open: it would hold the file against every other program
        // and refuse the next begin. The engine may have ended it already.
        try {
            runOn(handle(), QStringLiteral("rollback"));
        } catch (const DatabaseError &) {
        }
        throw;
    }
}

void Database::rollbackWrite()
{
    if (writeDepth_ > 0 && --writeDepth_ == 0)
        runOn(handle(), QStringLiteral("rollback"));
}

void Database::compactInto(const QString &destinationPath)
{
    runOn(handle(), QStringLiteral("vacuum into ?"), {destinationPath});
}

QString Database::checkDatabaseFile(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        return QStringLiteral("找不到文件“%1”。").arg(filePath);
    const QString name = uniqueConnectionName();
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        reason = openAndProbe(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}

} // namespace store
