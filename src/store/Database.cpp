#include "store/Database.h"
#include "common/FileReplace.h"
#include "store/PostgresEngine.h"
#include "store/SqliteEngine.h"
#include "store/StoreError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <tuple>
#include <utility>

namespace store {

QStringList Database::scriptStatements(const QString &script)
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

namespace {

// Statements after which what is known of the tables' columns may be wrong
// (a rolled-back transaction may have held data definition).
bool isDataDefinition(const QString &statement)
{
    static const QRegularExpression definition(QStringLiteral("^\\s*(create|alter|drop|rollback(?!\\s+to\\b))\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return definition.match(statement).hasMatch();
}

QAtomicInt workFileCounter;

// A database file the program must make: none there, or an empty one (left
// by a program stopped while making it, or made by hand).
bool isMissingOrEmpty(const QString &filePath)
{
    const QFileInfo info(filePath);
    return !info.exists() || (info.isFile() && info.size() == 0);
}

// SQLite takes an empty file for a database without tables; for the program
// it is no database at all.
const QString emptyFileReason = QStringLiteral("文件是空的。");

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

void bindAll(Statement &st, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        Database::bind(st, i, values[i]);
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    close();
}

Engine &Database::engine() const
{
    if (!engine_)
        throw DatabaseError(QStringLiteral("数据库没有连接。"));
    return *engine_;
}

Database::Use::Use(const Database &db, const QString &statement)
{
    Engine &engine = db.engine();
    Kept &kept = db.kept_[statement];
    if (kept.busy) {
        own_ = engine.prepare(statement);
        st_ = own_.get();
        return;
    }
    if (!kept.statement)
        kept.statement = engine.prepare(statement);
    st_ = kept.statement.get();
    busy_ = &kept.busy;
    *busy_ = true;
}

Database::Use::~Use()
{
    st_->reset();
    if (busy_)
        *busy_ = false;
}

void Database::bind(Statement &st, int index, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        st.bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        st.bindInteger(index, value.toLongLong());
        break;
    case QMetaType::Bool:
        st.bindInteger(index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        st.bindReal(index, value.toDouble());
        break;
    default:
        st.bindText(index, value.toString().toUtf8());
    }
}

QVariant Database::columnValue(const Statement &st, int column)
{
    switch (st.columnType(column)) {
    case ValueType::Null:
        return {};
    case ValueType::Integer:
        return QVariant(qlonglong(st.columnInteger(column)));
    case ValueType::Real:
        return st.columnReal(column);
    case ValueType::Text:
        break;
    }
    return QString::fromUtf8(st.columnText(column));
}

void Database::noteStructureChange()
{
    ++generation_;
    for (auto it = kept_.begin(); it != kept_.end();)
        it = it->second.busy ? std::next(it) : kept_.erase(it);
}

void Database::open(const QString &filePath)
{
    close();
    QFileInfo info(filePath);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("找不到数据库文件“%1”。").arg(filePath));
    if (info.size() == 0)
        throw DatabaseError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(filePath, emptyFileReason));
    // Marked in use before it is opened, so a file another program is
    // replacing is opened only once it is in place.
    if (!(use_.isAlone() && use_.databasePath() == filePath)) {
        if (QString busy = use_.share(filePath, replacementWait_); !busy.isEmpty())
            throw DatabaseError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(filePath, busy));
    }
    try {
        engine_ = std::make_unique<SqliteEngine>(filePath);
    } catch (const DatabaseError &e) {
        if (!use_.isAlone())
            use_.release();
        throw DatabaseError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(filePath, e.text()));
    }
    std::tie(fileDevice_, fileNode_) = filereplace::fileIdentity(filePath);
    path_ = filePath;
    connection_.clear();
    noteStructureChange();
    startWatching();
}

void Database::runSchema(const QString &schemaPath, Engine &engine)
{
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("无法读取建库脚本“%1”。").arg(schemaPath));
    for (const QString &s : scriptStatements(QString::fromUtf8(schema.readAll())))
        engine.execute(engine.definition(s));
}

void Database::openOrCreate(const QString &filePath, const QString &schemaPath)
{
    if (!isMissingOrEmpty(filePath)) {
        open(filePath);
        return;
    }
    if (!QFileInfo::exists(schemaPath))
        throw DatabaseError(QStringLiteral("找不到数据库文件“%1”，也无法读取建库脚本“%2”。").arg(filePath, schemaPath));

    // Several programs may start together on a folder without a database:
    // each builds its own work file beside the database, and only one is put
    // in place. A failure never leaves a half-made database where the
    // program looks for one.
    const QString work = QStringLiteral("%1.%2-%3.new")
                             .arg(filePath)
                             .arg(QCoreApplication::applicationPid())
                             .arg(workFileCounter.fetchAndAddRelaxed(1));
    struct RemoveWork {
        QString path;
        ~RemoveWork()
        {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } removeWork{work};
    QFile::remove(work);
    QString reason;
    {
        QFile touch(work);
        if (!touch.open(QIODevice::WriteOnly))
            reason = touch.errorString();
    }
    if (reason.isEmpty()) {
        try {
            SqliteEngine engine(work);
            engine.begin();
            runSchema(schemaPath, engine);
            engine.commit();
        } catch (const DatabaseError &e) {
            reason = e.text();
        }
    }
    if (reason.isEmpty())
        reason = putInPlace(work, filePath);
    if (!reason.isEmpty())
        throw DatabaseError(QStringLiteral("无法建立数据库文件“%1”：%2").arg(filePath, reason));
    open(filePath);
}

void Database::connectServer(const QString &connectionString, const QString &schemaPath)
{
    close();
    use_.release();
    try {
        auto engine = std::make_unique<PostgresEngine>(connectionString);
        // Desks starting at once on an empty database: one makes the tables,
        // the others wait for it and find them made.
        engine->begin();
        try {
            engine->lockSchema();
            if (engine->tableNames().isEmpty())
                runSchema(schemaPath, *engine);
            engine->commit();
        } catch (...) {
            engine->rollback();
            throw;
        }
        engine_ = std::move(engine);
    } catch (const DatabaseError &e) {
        // The connection string is not shown: it may hold a password.
        // The clerk's sentence for a server not reached says so already.
        const QString prefix = QStringLiteral("无法连接数据库服务器：");
        throw DatabaseError(e.text().startsWith(prefix) ? e.text() : prefix + e.text());
    }
    connection_ = connectionString;
    schemaPath_ = schemaPath;
    path_.clear();
    noteStructureChange();
    startWatching();
}

void Database::watchCommits(const QString &channel)
{
    watchedChannel_ = channel;
    startWatching();
}

void Database::startWatching()
{
    if (engine_ && !watchedChannel_.isEmpty())
        engine_->watchCommits(watchedChannel_);
}

QStringList Database::commitsElsewhere()
{
    return engine_ ? engine_->commitsElsewhere() : QStringList();
}

void Database::reopen()
{
    if (!connection_.isEmpty())
        connectServer(QString(connection_), QString(schemaPath_));
    else
        open(QString(path_));
}

void Database::close()
{
    noteStructureChange();
    writeDepth_ = 0;
    runAfterWrite();
    kept_.clear();
    engine_.reset();
    if (!use_.isAlone())
        use_.release();
}

QString Database::takeSoleUse()
{
    if (isServer() || !engine_)
        return QStringLiteral("数据库没有连接。");
    return use_.takeAlone();
}

void Database::endSoleUse()
{
    if (!use_.isAlone())
        return;
    if (engine_ && !isServer())
        use_.shareAgain();
    else
        use_.release();
}

QString Database::fileReplacedText()
{
    return QStringLiteral("数据库文件已被另一个程序替换（恢复或整理），这里的修改无法保存到新的文件中。"
                          "请退出程序后重新打开。");
}

QStringList Database::tableNames() const
{
    return engine().tableNames();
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
    return engine().columns(table);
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
    execute(statement, {});
}

int Database::execute(const QString &statement, const QVariantList &values)
{
    Engine &e = engine();
    if (isDataDefinition(statement)) {
        noteStructureChange();
        // Data definition runs once, in the engine's own terms, never kept.
        auto st = e.prepare(e.definition(statement));
        bindAll(*st, values);
        while (st->step()) {
        }
        noteStructureChange();
        return int(st->rowsAffected());
    }
    Use st(*this, statement);
    bindAll(*st, values);
    while (st->step()) {
    }
    return int(st->rowsAffected());
}

QVariant Database::scalar(const QString &statement, const QVariantList &values) const
{
    Use st(*this, statement);
    bindAll(*st, values);
    return st->step() ? columnValue(*st, 0) : QVariant();
}

void Database::changeColumnType(const QString &table, const QString &column, const QString &declaredType,
                                LongerTexts longer)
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
    // go into the new definition.
    static const QRegularExpression typeText(
        QStringLiteral("^([A-Za-z][A-Za-z ]*?)\\s*(\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\))?(\\s+null)?$"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = typeText.match(declaredType.trimmed());
    if (!m.hasMatch())
        throw DatabaseError(QStringLiteral("字段类型“%1”不正确。").arg(declaredType));
    const QString type = m.captured(1).trimmed() + m.captured(2).simplified().remove(QLatin1Char(' '));
    static const QRegularExpression lengthBound(QStringLiteral("^(n?varchar|n?char|character( varying)?)\\((\\d+)\\)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto bound = lengthBound.match(type);
    const int textLength = bound.hasMatch() ? bound.captured(3).toInt() : 0;
    engine().changeColumnType(t, c, type, textLength, longer);
    noteStructureChange();
}

void Database::beginWrite()
{
    if (writeDepth_ == 0) {
        Engine &e = engine();
        if (!isServer() && filereplace::fileIdentity(path_) != std::pair(fileDevice_, fileNode_))
            throw DatabaseError(fileReplacedText());
        e.beginWrite();
    }
    ++writeDepth_;
}

void Database::commitWrite()
{
    if (writeDepth_ > 0 && --writeDepth_ == 0) {
        // A refused commit (another program still reading the file) leaves
        // the write open: it would hold the file against every other program
        // and refuse the next begin. The engine may have ended it already.
        try {
            engine().commit();
        } catch (const DatabaseError &) {
            try {
                engine().rollback();
            } catch (const DatabaseError &) {
            }
            runAfterWrite();
            throw;
        }
        runAfterWrite();
    }
}

void Database::whenNotWriting(std::function<void()> work)
{
    if (writeDepth_ == 0)
        work();
    else
        afterWrite_.push_back(std::move(work));
}

void Database::runAfterWrite()
{
    std::vector<std::function<void()>> work;
    work.swap(afterWrite_);
    for (const auto &w : work)
        w();
}

void Database::rollbackWrite()
{
    if (writeDepth_ > 0 && --writeDepth_ == 0) {
        try {
            engine().rollback();
        } catch (...) {
            runAfterWrite();
            throw;
        }
        runAfterWrite();
    }
}

void Database::compactInto(const QString &destinationPath)
{
    engine().compactInto(destinationPath);
}

void Database::backupInto(const QString &destinationPath)
{
    auto *file = dynamic_cast<SqliteEngine *>(&engine());
    if (!file)
        throw DatabaseError(QStringLiteral("数据库在服务器上，由服务器备份。"));
    file->backupInto(destinationPath);
}

QString Database::checkDatabaseFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return QStringLiteral("找不到文件“%1”。").arg(filePath);
    if (info.size() == 0)
        return emptyFileReason;
    try {
        SqliteEngine probe(filePath, true);
    } catch (const DatabaseError &e) {
        return e.text();
    }
    return {};
}

} // namespace store
