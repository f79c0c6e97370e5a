/*
 * Holds the program's datasets on one database and the rules that run on their events. Print
 * records (打印数据) are the master, and attached rows (附表) are the detail, linked by serial; account,
 * dictionary, lookup and scratch tables sit beside them. The constructor wires each dataset's
 * event slots to member handlers. The handlers check the selected bill, fill defaults, assign
 * serial numbers on post, ask before deletes and keep a record's amount and count equal to its
 * attached rows. Connecting, disconnecting and reconnecting close every dataset and reopen those
 * that were open, master before detail.
 */
#include "store/OfficeData.h"
#include "store/PrintHistory.h"
#include "store/PrintRecordNews.h"
#include "store/SerialNumber.h"
#include "store/StoreError.h"

#include "common/AppDir.h"
#include "common/Prompter.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <utility>

using store::Dataset;

namespace {

const QString kPrintTable = QStringLiteral("打印数据");

// Counts a new record starts with; 数3 … 数8 are left alone when posting.
const QStringList kCountsOnInsert = {
    QStringLiteral("票据张数1"), QStringLiteral("票据张数2"), QStringLiteral("数1"), QStringLiteral("数2"),
    QStringLiteral("数3"), QStringLiteral("数4"), QStringLiteral("数5"), QStringLiteral("数6"),
    QStringLiteral("数7"), QStringLiteral("数8"), QStringLiteral("本行票据"), QStringLiteral("其他票据"),
};
// Blank counts among these are set to 0 before each post of a print record.
const QStringList kCountsOnPost = {
    QStringLiteral("票据张数1"), QStringLiteral("票据张数2"), QStringLiteral("数1"),
    QStringLiteral("数2"), QStringLiteral("本行票据"), QStringLiteral("其他票据"),
};
// Money and tax fields of a new attached row, each set to 0 when the table has it.
const QStringList kAttachedMoney = {
    QStringLiteral("金额"), QStringLiteral("金额1"), QStringLiteral("金额2"), QStringLiteral("课税数量"),
    QStringLiteral("计税金额"), QStringLiteral("税率或单位税额"), QStringLiteral("已缴或扣除额"),
};

// Pads with zeros to two digits: 5 gives "05", and 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Lets one rule serve tables that lack some fields: a missing field is skipped without error.
void setIfPresent(Dataset &ds, const QString &field, const QVariant &value)
{
    if (ds.hasField(field))
        ds.setValue(field, value);
}

} // namespace

// Each dataset is named and bound to the one database, and the handlers are attached to their
// event slots here, so every rule is in force from construction.
OfficeData::OfficeData(Prompter &prompter, QObject *parent)
    : QObject(parent),
      printRecords(database, QStringLiteral("ZpDataSet")),
      attachedRows(database, QStringLiteral("fubiaodata")),
      payeeAccounts(database, QStringLiteral("zhanghu")),
      remitterAccounts(database, QStringLiteral("hkr_data")),
      dictionary(database, QStringLiteral("zidian")),
      valueChoices(database, QStringLiteral("select_one")),
      operators(database, QStringLiteral("zh")),
      accountLookup(database, QStringLiteral("s1")),
      scratch(database, QStringLiteral("searchData")),
      importTable(database, QStringLiteral("searchData1")),
      totals(database, QStringLiteral("tongjidata")),
      structureTable(database, QStringLiteral("CreateTable")),
      prompter_(prompter)
{
    setObjectName(QStringLiteral("DataModule1"));
    attachedRows.setCommandText(QStringLiteral("select * from 附表"));
    // Detail link: attached rows follow the current print record, matching its 打印序号 against their
    // 打印序号1.
    attachedRows.setMaster(&printRecords, QStringLiteral("打印序号"), QStringLiteral("打印序号1"));
    // A record has few attached rows: small blocks read them.
    attachedRows.setBlockSize(100);

    // Wraps a member handler as a callable taking the dataset, so each event slot can run a member
    // function of this object.
    auto bind = [this](void (OfficeData::*handler)(Dataset &)) {
        return [this, handler](Dataset &ds) { (this->*handler)(ds); };
    };
    printRecords.events.beforeInsert = bind(&OfficeData::beforePrintRecordInsert);
    printRecords.events.afterInsert = bind(&OfficeData::afterPrintRecordInsert);
    printRecords.events.beforePost = bind(&OfficeData::beforePrintRecordPost);
    printRecords.events.beforeDelete = bind(&OfficeData::beforePrintRecordDelete);
    printRecords.events.afterScroll = bind(&OfficeData::afterPrintRecordScroll);
    // On a duplicate-serial error the dataset calls serialTaken, which may renumber the record.
    printRecords.events.uniqueConflict = [this](Dataset &ds) { return serialTaken(ds); };
    attachedRows.events.beforeInsert = bind(&OfficeData::beforeAttachedRowInsert);
    attachedRows.events.afterInsert = bind(&OfficeData::afterAttachedRowInsert);
    attachedRows.events.afterPost = bind(&OfficeData::afterAttachedRowPost);
    attachedRows.events.beforeDelete = bind(&OfficeData::beforeAttachedRowDelete);
    attachedRows.events.beforePost = [this](Dataset &) { refuseAttachedRowChangeOfVoided(); };
    attachedRows.events.afterDelete = bind(&OfficeData::afterAttachedRowDelete);
    attachedRows.events.afterScroll = bind(&OfficeData::afterAttachedRowScroll);
    payeeAccounts.events.beforeDelete = bind(&OfficeData::beforePayeeAccountDelete);
    remitterAccounts.events.beforeDelete = bind(&OfficeData::beforeRemitterAccountDelete);
    // Every new dictionary row starts under the field name 币种.
    dictionary.events.afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("字段名称"), QStringLiteral("币种")); };
    // New choice rows take the field name set by the last openValueChooser.
    valueChoices.events.afterInsert = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("字段名称"), chooserFieldOrChoice);
    };
}

OfficeData::~OfficeData()
{
    // The detail goes first so the master does not notify a closed one.
    attachedRows.setMaster(nullptr, {}, {});
}

// The local database, its schema script and the server settings all live in the application's data
// folder.
QString OfficeData::databaseFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/zpdata.db"));
}

QString OfficeData::schemaFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/zpdata.sql"));
}

QString OfficeData::connectionFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/connection.conf"));
}

// A missing or unreadable connection.conf gives an empty string, which makes connectDatabase use
// the local file.
QString OfficeData::serverConnection(const AppDir &appDir)
{
    QFile f(connectionFile(appDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The libpq connection string; "#" lines are notes.
    QStringList parts;
    // Non-empty lines that are not notes are joined with spaces: "host=a" and "dbname=b" become
    // "host=a dbname=b".
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString t = QString::fromUtf8(line).trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            parts << t;
    }
    return parts.join(QLatin1Char(' '));
}

// Every dataset is closed before the database changes; PrintRecordNews is prepared only for a
// server connection.
void OfficeData::connectDatabase(const AppDir &appDir)
{
    closeDatasets();
    const QString server = serverConnection(appDir);
    if (!server.isEmpty()) {
        database.connectServer(server, schemaFile(appDir));
        store::PrintRecordNews::prepareServer(database);
    } else
        database.openOrCreate(databaseFile(appDir), schemaFile(appDir));
}

namespace {

// In the order the file commands close them, then the rest. A master comes
// before its detail, so opening them again in this order finds the master's
// row set when the detail follows it.
std::vector<Dataset *> everyDataset(OfficeData &data)
{
    // rememberOpenDatasets walks this list too, so its saved entries keep this order for
    // reopenDatasets.
    return {&data.printRecords, &data.structureTable, &data.remitterAccounts, &data.scratch, &data.totals,
        &data.attachedRows, &data.payeeAccounts, &data.valueChoices, &data.dictionary, &data.operators,
        &data.accountLookup, &data.importTable};
}

} // namespace

void OfficeData::closeDatasets()
{
    for (Dataset *ds : everyDataset(*this))
        ds->close();
}

// Records each open dataset with its current row, replacing any earlier list.
void OfficeData::rememberOpenDatasets()
{
    openBeforeDisconnect_.clear();
    for (Dataset *ds : everyDataset(*this))
        if (ds->isOpen())
            openBeforeDisconnect_.push_back({ds, ds->bookmark()});
}

void OfficeData::disconnectDatabase()
{
    // Datasets are remembered before closing, since closing loses their rows and their open state.
    rememberOpenDatasets();
    closeDatasets();
    database.close();
}

void OfficeData::reconnectDatabase()
{
    // When the database is already closed, as after disconnectDatabase, the list saved by that
    // call is kept rather than replaced by an empty one.
    if (database.isOpen())
        rememberOpenDatasets();
    closeDatasets();
    database.reopen();
    reopenDatasets();
}

void OfficeData::reopenDatasets()
{
    // Taking the list leaves it empty, so a second call reopens nothing.
    const std::vector<OpenDataset> open = std::exchange(openBeforeDisconnect_, {});
    // Every dataset is tried even after a failure; each failing one is left closed, and only the
    // first error is thrown at the end.
    std::optional<store::DatabaseError> failed;
    for (const OpenDataset &o : open) {
        Dataset &ds = *o.dataset;
        // Quietly: the bill on screen is the main window's to fill again.
        auto scrolled = std::exchange(ds.events.afterScroll, {});
        try {
            ds.open();
            // A row index below 0 means there was no current row. If the row cannot be found
            // again, the cursor goes to the first row of a non-empty set.
            if (o.row.index >= 0 && !ds.gotoBookmark(o.row) && !ds.isEmpty())
                ds.first();
        } catch (const store::DatabaseError &e) {
            ds.close();
            if (!failed)
                failed = e;
        }
        ds.events.afterScroll = std::move(scrolled);
    }
    if (failed)
        throw *failed;
}

const QStringList &OfficeData::printRecordStatement()
{
    // The two placeholders take the bank name and then the bill name; the greatest serial comes
    // first.
    static const QStringList lines = {
        QStringLiteral("Select * from 打印数据"),
        QStringLiteral("where 银行名称 = ?"),
        QStringLiteral(" and 票据名称 = ?"),
        QStringLiteral(" order by 打印序号  DESC"),
    };
    return lines;
}

void OfficeData::openPrintRecords(const QString &bank, const QString &bill)
{
    // The detail is closed before the master it follows.
    attachedRows.close();
    printRecords.close();
    printRecords.setCommandLines(printRecordStatement(), {bank, bill});
    // The first record's move is held back until its attached rows are open,
    // so the first bill shown is filled with them.
    auto scrolled = std::exchange(printRecords.events.afterScroll, {});
    try {
        printRecords.open();
        attachedRows.open();
    } catch (...) {
        // The held handler is put back before the error goes on, so a failed open does not leave
        // the dataset without it.
        printRecords.events.afterScroll = std::move(scrolled);
        throw;
    }
    printRecords.events.afterScroll = std::move(scrolled);
    // The handler is called once by hand, after both datasets are open; an empty result skips it.
    if (!printRecords.isEmpty() && printRecords.events.afterScroll)
        printRecords.events.afterScroll(printRecords);
    if (mainWindow.printFieldsChanged)
        mainWindow.printFieldsChanged(printRecords.fieldNames());
}

void OfficeData::openPayeeAccounts()
{
    payeeAccounts.close();
    payeeAccounts.setCommandLines({QStringLiteral("Select * from 收款人帐户信息"), QStringLiteral("order by 收款人全称")});
    payeeAccounts.open();
}

void OfficeData::openRemitterAccounts()
{
    remitterAccounts.close();
    remitterAccounts.setCommandLines({QStringLiteral("select * from 汇款人帐户信息")});
    remitterAccounts.open();
}

// Works from validatedDate_, the date beforePrintRecordPost last accepted; an unparsable date
// yields an empty serial with serialsUsedUp_ false.
QString OfficeData::nextSerialNumber()
{
    computedSerial_.clear();
    serialsUsedUp_ = false;
    const auto date = serial::parseBillDate(validatedDate_);
    if (!date)
        return computedSerial_;
    // Only the greatest serial is wanted: one value found through the index
    // on 打印序号, however many records come later.
    auto greatestIn = [this](const QString &statement, const QVariantList &bounds) -> std::optional<QString> {
        const QVariant found = database.scalar(statement, bounds);
        if (found.isNull())
            return std::nullopt;
        return found.toString();
    };
    // This query has no upper bound, so greatest is the table's greatest serial from this date on.
    const std::optional<QString> greatest
        = greatestIn(QStringLiteral("select max(打印序号) from 打印数据 where 打印序号 > ?"), {serial::base(*date)});
    // The greatest may belong to a later date: the date's own greatest too,
    // so the new serial comes after every serial of its date.
    const QString prefix = serial::datePart(*date) + QLatin1Char('_');
    std::optional<QString> greatestOfDate = greatest;
    // The second query runs only when greatest starts with another date's prefix, and it is
    // bounded by this date's last counter.
    if (greatest && !greatest->startsWith(prefix))
        greatestOfDate = greatestIn(QStringLiteral("select max(打印序号) from 打印数据 where 打印序号 > ? and 打印序号 <= ?"),
                                    {serial::base(*date), prefix + serial::counterText(serial::kLastCounter)});
    // serial::next decides from both values and serialCounter_; an empty serial with usedUp true
    // means the date has no counter left.
    const serial::NextSerial made = serial::next(*date, greatest, greatestOfDate, serialCounter_);
    serialsUsedUp_ = made.usedUp;
    computedSerial_ = made.serial;
    return computedSerial_;
}

void OfficeData::notice(const QString &text)
{
    // A rule refusing a post speaks inside the post's write: the notice waits
    // until the write is rolled back.
    database.whenNotWriting([this, text] { prompter_.notice(text); });
}

// Blocks for the operator's answer; the delete rules go on only when answer_ is 1.
void OfficeData::ask(const QString &text)
{
    answer_ = prompter_.ask(text) ? 1 : 0;
}

// Without the main window's callback there is no selection, and inserts are refused.
std::optional<OfficeData::SelectedBill> OfficeData::selectedBill() const
{
    if (!mainWindow.selectedBill)
        return std::nullopt;
    return mainWindow.selectedBill();
}

// Throwing store::Abort refuses the insert when no bill is selected.
void OfficeData::beforePrintRecordInsert(Dataset &)
{
    if (!selectedBill()) {
        notice(QStringLiteral("未选择票据！"));
        throw store::Abort();
    }
}

// Fills a new print or imported record from the selected bill and from the screen date, or from
// today when there is no such callback.
void OfficeData::newRecordDefaults(Dataset &ds, const SelectedBill &bill, bool imported)
{
    ScreenDate d;
    if (mainWindow.dateOnScreen) {
        d = mainWindow.dateOnScreen();
    } else {
        const QDate today = QDate::currentDate();
        d = {today.year(), today.month(), today.day()};
    }
    // Month 3 and day 5 become "03" and "05", so 年月日 reads year-03-05.
    const QString y = QString::number(d.year), mm = twoDigits(d.month), dd = twoDigits(d.day);
    ds.setValue(QStringLiteral("年月日"), y + QLatin1Char('-') + mm + QLatin1Char('-') + dd);
    ds.setValue(QStringLiteral("金额"), 0);
    ds.setValue(QStringLiteral("银行名称"), bill.bank);
    ds.setValue(QStringLiteral("票据名称"), bill.bill);
    setIfPresent(ds, QStringLiteral("年"), y);
    setIfPresent(ds, QStringLiteral("月"), mm);
    setIfPresent(ds, QStringLiteral("日"), dd);
    // An imported record stands for one bill unless the workbook says otherwise.
    static const QStringList importedOnes = {QStringLiteral("票据张数1"), QStringLiteral("票据张数2"),
                                             QStringLiteral("本行票据"), QStringLiteral("其他票据")};
    // An imported record gets 1 in 票据张数1, 票据张数2, 本行票据 and 其他票据 and 0 in the other counts; a
    // typed-in record gets 0 in all of them.
    for (const QString &count : kCountsOnInsert)
        setIfPresent(ds, count, imported && importedOnes.contains(count) ? 1 : 0);
    // Not printed yet; an imported record says nothing of its printing.
    if (!imported)
        setIfPresent(ds, store::history::PrintCountField, 0);
    ds.setValue(QStringLiteral("金额"), 0);
}

void OfficeData::afterPrintRecordInsert(Dataset &ds)
{
    const auto bill = selectedBill();
    if (!bill)
        return; // refused before the insert
    newRecordDefaults(ds, *bill, false);
}

// Runs before each post, and again from serialTaken after a duplicate serial.
void OfficeData::beforePrintRecordPost(Dataset &ds)
{
    refuseChangeOfVoided(ds);
    // Blank counts become 0, so no count is stored empty.
    for (const QString &count : kCountsOnPost)
        if (ds.hasField(count) && ds.text(count).isEmpty())
            ds.setValue(count, 0);
    const QString date = ds.text(QStringLiteral("年月日"));
    if (!serial::parseBillDate(date)) {
        notice(QStringLiteral("打印日期格式错误！"));
        throw store::Abort();
    }
    validatedDate_ = date;
    // Reset on each post, so only a serial computed by this post can be replaced after a conflict.
    serialGiven_ = false;
    // A serial already present, whether typed or kept from an earlier post, is left as it is.
    if (!ds.text(QStringLiteral("打印序号")).isEmpty())
        return;
    if (nextSerialNumber().isEmpty()) {
        // The used-up text names the date and the daily limit serial::kLastCounter.
        notice(serialsUsedUp_ ? QStringLiteral("%1的打印序号已用完（每天最多%2张），这张票据没有保存。")
                                    .arg(date)
                                    .arg(serial::kLastCounter)
                              : QStringLiteral("打印序号不能为空！"));
        throw store::Abort();
    }
    ds.setValue(QStringLiteral("打印序号"), computedSerial_);
    serialGiven_ = true;
}

// Returns false to leave the conflict as an error. Otherwise it clears the serial and runs the
// post rules again, which set the next free serial or throw Abort, and returns true.
bool OfficeData::serialTaken(Dataset &ds)
{
    // A serial typed by the operator is theirs: refused, not renumbered.
    if (!serialGiven_)
        return false;
    ds.setValue(QStringLiteral("打印序号"), QVariant());
    beforePrintRecordPost(ds);
    return true;
}

void OfficeData::beforePrintRecordDelete(Dataset &ds)
{
    // Asked of the table itself, so a record keeps its attached rows even when
    // the attached-row list is closed or shows a search result.
    const QString serialNumber = ds.text(QStringLiteral("打印序号"));
    // Either the open attached-row list has a row, or the table holds rows under this serial; an
    // empty serial skips the table query.
    const bool hasAttached = (attachedRows.isOpen() && !attachedRows.isEmpty())
        || (!serialNumber.isEmpty()
            && database.scalar(QStringLiteral("select count(*) from 附表 where 打印序号1 = ?"), {serialNumber})
                    .toInt()
                > 0);
    if (hasAttached) {
        notice(QStringLiteral("请先删除附加数据！"));
        throw store::Abort();
    }
    // A printed bill is an accountable form: voiding it keeps it on record.
    ask(store::history::wasPrinted(ds)
            ? QStringLiteral("这张票据已经打印过，建议用“作废票据”作废它（保留打印序号和内容，不计入金额汇总）。\n删除当前打印记录?")
            : QStringLiteral("删除当前打印记录?"));
    // Any answer but yes cancels the delete.
    if (answer_ != 1)
        throw store::Abort();
}

void OfficeData::afterPrintRecordScroll(Dataset &ds)
{
    // Shows the position and refills the bill on each move, when the main window has given those
    // callbacks.
    if (mainWindow.showRecordPosition)
        mainWindow.showRecordPosition(store::positionText(ds));
    if (mainWindow.fillBill)
        mainWindow.fillBill();
}

void OfficeData::beforeAttachedRowInsert(Dataset &)
{
    refuseAttachedRowChangeOfVoided();
    // A print record still being typed is posted first, so its rules run and it exists before rows
    // are attached to it.
    if (printRecords.state() == Dataset::State::Insert || printRecords.state() == Dataset::State::Edit)
        printRecords.post();
    if (!printRecords.isOpen() || printRecords.isEmpty()) {
        notice(QStringLiteral("无主表数据！"));
        throw store::Abort();
    }
    // A record saved without a serial (typed in elsewhere) gets one now: rows
    // attached to an empty serial would belong to no record.
    if (printRecords.text(QStringLiteral("打印序号")).isEmpty()) {
        // Editing and posting again runs beforePrintRecordPost, which computes a serial for the
        // empty field.
        printRecords.edit();
        printRecords.post();
    }
}

void OfficeData::afterAttachedRowInsert(Dataset &ds)
{
    for (const QString &money : kAttachedMoney)
        setIfPresent(ds, money, 0);
    // The flag stops a nested insert from opening a second row editor while one is open.
    if (attachedEntryOpen_ || !mainWindow.editAttachedRow)
        return;
    attachedEntryOpen_ = true;
    // Clears the flag however editAttachedRow ends, a thrown exception included.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{attachedEntryOpen_};
    mainWindow.editAttachedRow();
}

// Sets the print record's 金额 to the sum of its attached rows and 票据张数1 to their count, then posts
// it.
void OfficeData::recomputeFromAttachedRows()
{
    if (!printRecords.isOpen() || printRecords.isEmpty())
        return;
    // The current attached row is restored after the walk; controls stay disabled meanwhile and
    // are enabled again even when a step throws.
    const Dataset::Bookmark mark = attachedRows.bookmark();
    attachedRows.disableControls();
    struct Enable {
        Dataset &ds;
        ~Enable() { ds.enableControls(); }
    } enable{attachedRows};
    double sum = 0;
    int count = 0;
    // Rows of 12.5 and one without an amount give sum 12.5 and count 2.
    for (attachedRows.first(); !attachedRows.eof(); attachedRows.next()) {
        // A row without an amount counts as 0.
        sum += attachedRows.asFloat(QStringLiteral("金额"));
        ++count;
    }
    // The amounts are money with four decimals: keep the sum so, without
    // binary fractions such as 0.30000000000000004.
    sum = std::round(sum * 10000.0) / 10000.0;
    printRecords.edit();
    printRecords.setValue(QStringLiteral("金额"), sum);
    setIfPresent(printRecords, QStringLiteral("票据张数1"), count);
    // Stored at once: the rows are, and a record left in edit would lose its
    // sum to the next template, search or the end of the program.
    printRecords.post();
    // A negative index means no row was current, so nothing is restored.
    if (mark.index >= 0)
        attachedRows.gotoBookmark(mark);
}

void OfficeData::afterAttachedRowPost(Dataset &)
{
    // Both a posted and a deleted row recompute the record's totals.
    recomputeFromAttachedRows();
}

void OfficeData::afterAttachedRowDelete(Dataset &)
{
    recomputeFromAttachedRows();
}

void OfficeData::beforeAttachedRowDelete(Dataset &)
{
    refuseAttachedRowChangeOfVoided();
    // The operator must confirm; any answer but yes cancels the delete.
    ask(QStringLiteral("删除当前数据记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

void OfficeData::afterAttachedRowScroll(Dataset &ds)
{
    if (mainWindow.showAttachedPosition)
        mainWindow.showAttachedPosition(store::positionText(ds));
}

// Like afterPrintRecordInsert, but the defaults are filled as for an imported record.
void OfficeData::afterImportedRecordInsert(Dataset &ds)
{
    const auto bill = selectedBill();
    if (!bill)
        return; // refused before the insert
    newRecordDefaults(ds, *bill, true);
}

void OfficeData::beforeImportedRecordPost(Dataset &ds)
{
    // Imported records follow the same post rules as print records, serial numbering included.
    beforePrintRecordPost(ds);
}

void OfficeData::attachImportRules()
{
    // An imported record takes its bank and bill type from the selected
    // template, so there must be one.
    importTable.events.beforeInsert = [this](Dataset &ds) { beforePrintRecordInsert(ds); };
    importTable.events.afterInsert = [this](Dataset &ds) { afterImportedRecordInsert(ds); };
    importTable.events.beforePost = [this](Dataset &ds) { beforeImportedRecordPost(ds); };
    importTable.events.uniqueConflict = [this](Dataset &ds) { return serialTaken(ds); };
}

void OfficeData::detachImportRules()
{
    // Clears every event slot of the import table, not only the ones attachImportRules set.
    importTable.events = {};
}

void OfficeData::beforePayeeAccountDelete(Dataset &)
{
    // Any answer but yes cancels the delete of the account record.
    ask(QStringLiteral("删除当前收款人帐户信息记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

void OfficeData::beforeRemitterAccountDelete(Dataset &)
{
    ask(QStringLiteral("删除当前汇款人帐户信息记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

// Reopens the dictionary filtered to one field and returns every 字典内容 in result order; the dataset
// stays open on that filter.
QStringList OfficeData::dictionaryValues(const QString &fieldName)
{
    dictionary.close();
    dictionary.setCommandLines({QStringLiteral("Select * from 字典"),
                            QStringLiteral("where 字段名称 = ?")}, {fieldName});
    dictionary.open();
    QStringList out;
    for (dictionary.first(); !dictionary.eof(); dictionary.next())
        out << dictionary.text(QStringLiteral("字典内容"));
    return out;
}

void OfficeData::openValueChooser(const QString &fieldName)
{
    // Stored first, so rows the operator adds to the chooser take this field name.
    chooserFieldOrChoice = fieldName;
    valueChoices.close();
    valueChoices.setCommandLines({QStringLiteral("Select * from 字典"),
                                QStringLiteral("where 字段名称=?")}, {fieldName});
    valueChoices.open();
}
