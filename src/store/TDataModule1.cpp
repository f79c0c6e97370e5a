#include "store/TDataModule1.h"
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
const QStringList kCountsOnPost = {
    QStringLiteral("票据张数1"), QStringLiteral("票据张数2"), QStringLiteral("数1"),
    QStringLiteral("数2"), QStringLiteral("本行票据"), QStringLiteral("其他票据"),
};
const QStringList kAttachedMoney = {
    QStringLiteral("金额"), QStringLiteral("金额1"), QStringLiteral("金额2"), QStringLiteral("课税数量"),
    QStringLiteral("计税金额"), QStringLiteral("税率或单位税额"), QStringLiteral("已缴或扣除额"),
};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void setIfPresent(Dataset &ds, const QString &field, const QVariant &value)
{
    if (ds.hasField(field))
        ds.setValue(field, value);
}

} // namespace

TDataModule1::TDataModule1(Prompter &prompter, QObject *parent)
    : QObject(parent),
      ZpDataSet(ADOConnection1, QStringLiteral("ZpDataSet")),
      fubiaodata(ADOConnection1, QStringLiteral("fubiaodata")),
      zhanghu(ADOConnection1, QStringLiteral("zhanghu")),
      hkr_data(ADOConnection1, QStringLiteral("hkr_data")),
      zidian(ADOConnection1, QStringLiteral("zidian")),
      select_one(ADOConnection1, QStringLiteral("select_one")),
      zh(ADOConnection1, QStringLiteral("zh")),
      s1(ADOConnection1, QStringLiteral("s1")),
      searchData(ADOConnection1, QStringLiteral("searchData")),
      searchData1(ADOConnection1, QStringLiteral("searchData1")),
      tongjidata(ADOConnection1, QStringLiteral("tongjidata")),
      CreateTable(ADOConnection1, QStringLiteral("CreateTable")),
      prompter_(prompter)
{
    setObjectName(QStringLiteral("DataModule1"));
    fubiaodata.setCommandText(QStringLiteral("select * from 附表"));
    fubiaodata.setMaster(&ZpDataSet, QStringLiteral("打印序号"), QStringLiteral("打印序号1"));
    // A record has few attached rows: small blocks read them.
    fubiaodata.setBlockSize(100);

    auto bind = [this](void (TDataModule1::*handler)(Dataset &)) {
        return [this, handler](Dataset &ds) { (this->*handler)(ds); };
    };
    ZpDataSet.events.beforeInsert = bind(&TDataModule1::ZpDataSetBeforeInsert);
    ZpDataSet.events.afterInsert = bind(&TDataModule1::ZpDataSetAfterInsert);
    ZpDataSet.events.beforePost = bind(&TDataModule1::ZpDataSetBeforePost);
    ZpDataSet.events.beforeDelete = bind(&TDataModule1::ZpDataSetBeforeDelete);
    ZpDataSet.events.afterScroll = bind(&TDataModule1::ZpDataSetAfterScroll);
    ZpDataSet.events.uniqueConflict = [this](Dataset &ds) { return serialTaken(ds); };
    fubiaodata.events.beforeInsert = bind(&TDataModule1::fubiaodataBeforeInsert);
    fubiaodata.events.afterInsert = bind(&TDataModule1::fubiaodataAfterInsert);
    fubiaodata.events.afterPost = bind(&TDataModule1::fubiaodataAfterPost);
    fubiaodata.events.beforeDelete = bind(&TDataModule1::fubiaodataBeforeDelete);
    fubiaodata.events.afterDelete = bind(&TDataModule1::fubiaodataAfterDelete);
    fubiaodata.events.afterScroll = bind(&TDataModule1::fubiaodataAfterScroll);
    zhanghu.events.beforeDelete = bind(&TDataModule1::zhanghuBeforeDelete);
    hkr_data.events.beforeDelete = bind(&TDataModule1::hkr_dataBeforeDelete);
    zidian.events.afterInsert = [](Dataset &ds) { ds.setValue(QStringLiteral("字段名称"), QStringLiteral("币种")); };
    select_one.events.afterInsert = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("字段名称"), dictionaryFieldName);
    };
}

TDataModule1::~TDataModule1()
{
    // The detail goes first so the master does not notify a closed one.
    fubiaodata.setMaster(nullptr, {}, {});
}

QString TDataModule1::databaseFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/zpdata.db"));
}

QString TDataModule1::schemaFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/zpdata.sql"));
}

QString TDataModule1::connectionFile(const AppDir &appDir)
{
    return appDir.path(QStringLiteral("data/connection.conf"));
}

QString TDataModule1::serverConnection(const AppDir &appDir)
{
    QFile f(connectionFile(appDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The libpq connection string; "#" lines are notes.
    QStringList parts;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString t = QString::fromUtf8(line).trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            parts << t;
    }
    return parts.join(QLatin1Char(' '));
}

void TDataModule1::connectDatabase(const AppDir &appDir)
{
    closeDatasets();
    const QString server = serverConnection(appDir);
    if (!server.isEmpty())
        ADOConnection1.connectServer(server, schemaFile(appDir));
    else
        ADOConnection1.openOrCreate(databaseFile(appDir), schemaFile(appDir));
}

namespace {

// In the order the file commands close them, then the rest. A master comes
// before its detail, so opening them again in this order finds the master's
// row set when the detail follows it.
std::vector<Dataset *> everyDataset(TDataModule1 &dm)
{
    return {&dm.ZpDataSet, &dm.CreateTable, &dm.hkr_data, &dm.searchData, &dm.tongjidata, &dm.fubiaodata,
            &dm.zhanghu, &dm.select_one, &dm.zidian, &dm.zh, &dm.s1, &dm.searchData1};
}

} // namespace

void TDataModule1::closeDatasets()
{
    for (Dataset *ds : everyDataset(*this))
        ds->close();
}

void TDataModule1::rememberOpenDatasets()
{
    openBeforeDisconnect_.clear();
    for (Dataset *ds : everyDataset(*this))
        if (ds->isOpen())
            openBeforeDisconnect_.push_back({ds, ds->bookmark()});
}

void TDataModule1::disconnectDatabase()
{
    rememberOpenDatasets();
    closeDatasets();
    ADOConnection1.close();
}

void TDataModule1::reconnectDatabase()
{
    if (ADOConnection1.isOpen())
        rememberOpenDatasets();
    closeDatasets();
    ADOConnection1.reopen();
    reopenDatasets();
}

void TDataModule1::reopenDatasets()
{
    const std::vector<OpenDataset> open = std::exchange(openBeforeDisconnect_, {});
    std::optional<store::DatabaseError> failed;
    for (const OpenDataset &o : open) {
        Dataset &ds = *o.dataset;
        // Quietly: the bill on screen is the main window's to fill again.
        auto scrolled = std::exchange(ds.events.afterScroll, {});
        try {
            ds.open();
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

const QStringList &TDataModule1::printRecordStatement()
{
    static const QStringList lines = {
        QStringLiteral("Select * from 打印数据"),
        QStringLiteral("where 银行名称 = ?"),
        QStringLiteral(" and 票据名称 = ?"),
        QStringLiteral(" order by 打印序号  DESC"),
    };
    return lines;
}

void TDataModule1::Open_Data(const QString &bank, const QString &bill)
{
    fubiaodata.close();
    ZpDataSet.close();
    ZpDataSet.setCommandLines(printRecordStatement(), {bank, bill});
    // The first record's move is held back until its attached rows are open,
    // so the first bill shown is filled with them.
    auto scrolled = std::exchange(ZpDataSet.events.afterScroll, {});
    try {
        ZpDataSet.open();
        fubiaodata.open();
    } catch (...) {
        ZpDataSet.events.afterScroll = std::move(scrolled);
        throw;
    }
    ZpDataSet.events.afterScroll = std::move(scrolled);
    if (!ZpDataSet.isEmpty() && ZpDataSet.events.afterScroll)
        ZpDataSet.events.afterScroll(ZpDataSet);
    if (mainWindow.printFieldsChanged)
        mainWindow.printFieldsChanged(ZpDataSet.fieldNames());
}

void TDataModule1::Open_skr_Data()
{
    zhanghu.close();
    zhanghu.setCommandLines({QStringLiteral("Select * from 收款人帐户信息"), QStringLiteral("order by 收款人全称")});
    zhanghu.open();
}

void TDataModule1::OpenMe_Data()
{
    hkr_data.close();
    hkr_data.setCommandLines({QStringLiteral("select * from 汇款人帐户信息")});
    hkr_data.open();
}

QString TDataModule1::get_DinDan_Number()
{
    computedSerial_.clear();
    const auto date = serial::parseBillDate(validatedDate_);
    if (!date)
        return computedSerial_;
    // Only the greatest serial is wanted: one value found through the index
    // on 打印序号, however many records come later.
    std::optional<QString> greatest;
    const QVariant found = ADOConnection1.scalar(QStringLiteral("select max(打印序号) from 打印数据 where 打印序号 > ?"),
                                                 {serial::base(*date)});
    if (!found.isNull())
        greatest = found.toString();

    QString candidate = serial::next(*date, greatest, serialCounter_);
    // The greatest serial may belong to a later date while this date already
    // holds the candidate: count on until the serial is unused. When it is of
    // this date, every serial of the date lies below the candidate.
    const bool laterDate = greatest && !greatest->startsWith(serial::datePart(*date) + QLatin1Char('_'));
    while (!candidate.isEmpty() && laterDate
           && ADOConnection1
                      .scalar(QStringLiteral("select count(*) from 打印数据 where 打印序号 = ?"), {candidate})
                      .toInt()
                  > 0) {
        ++serialCounter_;
        candidate = serial::datePart(*date) + QLatin1Char('_') + serial::counterText(serialCounter_);
        if (candidate.size() != 13)
            candidate.clear();
    }
    computedSerial_ = candidate;
    return computedSerial_;
}

void TDataModule1::ShowMessage_jd(const QString &text)
{
    // A rule refusing a post speaks inside the post's write: the notice waits
    // until the write is rolled back.
    ADOConnection1.whenNotWriting([this, text] { prompter_.notice(text); });
}

void TDataModule1::Show_Tishi_windows2(const QString &text)
{
    answer_ = prompter_.ask(text) ? 1 : 0;
}

std::optional<TDataModule1::SelectedBill> TDataModule1::selectedBill() const
{
    if (!mainWindow.selectedBill)
        return std::nullopt;
    return mainWindow.selectedBill();
}

void TDataModule1::ZpDataSetBeforeInsert(Dataset &)
{
    if (!selectedBill()) {
        ShowMessage_jd(QStringLiteral("未选择票据！"));
        throw store::Abort();
    }
}

void TDataModule1::newRecordDefaults(Dataset &ds, const SelectedBill &bill, bool imported)
{
    ScreenDate d;
    if (mainWindow.dateOnScreen) {
        d = mainWindow.dateOnScreen();
    } else {
        const QDate today = QDate::currentDate();
        d = {today.year(), today.month(), today.day()};
    }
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
    for (const QString &count : kCountsOnInsert)
        setIfPresent(ds, count, imported && importedOnes.contains(count) ? 1 : 0);
    ds.setValue(QStringLiteral("金额"), 0);
}

void TDataModule1::ZpDataSetAfterInsert(Dataset &ds)
{
    const auto bill = selectedBill();
    if (!bill)
        return; // refused before the insert
    newRecordDefaults(ds, *bill, false);
}

void TDataModule1::ZpDataSetBeforePost(Dataset &ds)
{
    for (const QString &count : kCountsOnPost)
        if (ds.hasField(count) && ds.text(count).isEmpty())
            ds.setValue(count, 0);
    const QString date = ds.text(QStringLiteral("年月日"));
    if (!serial::parseBillDate(date)) {
        ShowMessage_jd(QStringLiteral("打印日期格式错误！"));
        throw store::Abort();
    }
    validatedDate_ = date;
    serialGiven_ = false;
    if (!ds.text(QStringLiteral("打印序号")).isEmpty())
        return;
    if (get_DinDan_Number().isEmpty()) {
        ShowMessage_jd(QStringLiteral("打印序号不能为空！"));
        throw store::Abort();
    }
    ds.setValue(QStringLiteral("打印序号"), computedSerial_);
    serialGiven_ = true;
}

bool TDataModule1::serialTaken(Dataset &ds)
{
    // A serial typed by the operator is theirs: refused, not renumbered.
    if (!serialGiven_)
        return false;
    ds.setValue(QStringLiteral("打印序号"), QVariant());
    ZpDataSetBeforePost(ds);
    return true;
}

void TDataModule1::ZpDataSetBeforeDelete(Dataset &ds)
{
    // Asked of the table itself, so a record keeps its attached rows even when
    // the attached-row list is closed or shows a search result.
    const QString serialNumber = ds.text(QStringLiteral("打印序号"));
    const bool hasAttached = (fubiaodata.isOpen() && !fubiaodata.isEmpty())
        || (!serialNumber.isEmpty()
            && ADOConnection1.scalar(QStringLiteral("select count(*) from 附表 where 打印序号1 = ?"), {serialNumber})
                    .toInt()
                > 0);
    if (hasAttached) {
        ShowMessage_jd(QStringLiteral("请先删除附加数据！"));
        throw store::Abort();
    }
    Show_Tishi_windows2(QStringLiteral("删除当前打印记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

void TDataModule1::ZpDataSetAfterScroll(Dataset &ds)
{
    if (mainWindow.showRecordPosition)
        mainWindow.showRecordPosition(store::positionText(ds));
    if (mainWindow.fillBill)
        mainWindow.fillBill();
}

void TDataModule1::fubiaodataBeforeInsert(Dataset &)
{
    if (ZpDataSet.state() == Dataset::State::Insert || ZpDataSet.state() == Dataset::State::Edit)
        ZpDataSet.post();
    if (!ZpDataSet.isOpen() || ZpDataSet.isEmpty()) {
        ShowMessage_jd(QStringLiteral("无主表数据！"));
        throw store::Abort();
    }
    // A record saved without a serial (typed in elsewhere) gets one now: rows
    // attached to an empty serial would belong to no record.
    if (ZpDataSet.text(QStringLiteral("打印序号")).isEmpty()) {
        ZpDataSet.edit();
        ZpDataSet.post();
    }
}

void TDataModule1::fubiaodataAfterInsert(Dataset &ds)
{
    for (const QString &money : kAttachedMoney)
        setIfPresent(ds, money, 0);
    if (attachedEntryOpen_ || !mainWindow.editAttachedRow)
        return;
    attachedEntryOpen_ = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{attachedEntryOpen_};
    mainWindow.editAttachedRow();
}

void TDataModule1::recomputeFromAttachedRows()
{
    if (!ZpDataSet.isOpen() || ZpDataSet.isEmpty())
        return;
    const Dataset::Bookmark mark = fubiaodata.bookmark();
    fubiaodata.disableControls();
    struct Enable {
        Dataset &ds;
        ~Enable() { ds.enableControls(); }
    } enable{fubiaodata};
    double sum = 0;
    int count = 0;
    for (fubiaodata.first(); !fubiaodata.eof(); fubiaodata.next()) {
        // A row without an amount counts as 0.
        sum += fubiaodata.asFloat(QStringLiteral("金额"));
        ++count;
    }
    // The amounts are money with four decimals: keep the sum so, without
    // binary fractions such as 0.30000000000000004.
    sum = std::round(sum * 10000.0) / 10000.0;
    ZpDataSet.edit();
    ZpDataSet.setValue(QStringLiteral("金额"), sum);
    setIfPresent(ZpDataSet, QStringLiteral("票据张数1"), count);
    // Stored at once: the rows are, and a record left in edit would lose its
    // sum to the next template, search or the end of the program.
    ZpDataSet.post();
    if (mark.index >= 0)
        fubiaodata.gotoBookmark(mark);
}

void TDataModule1::fubiaodataAfterPost(Dataset &)
{
    recomputeFromAttachedRows();
}

void TDataModule1::fubiaodataAfterDelete(Dataset &)
{
    recomputeFromAttachedRows();
}

void TDataModule1::fubiaodataBeforeDelete(Dataset &)
{
    Show_Tishi_windows2(QStringLiteral("删除当前数据记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

void TDataModule1::fubiaodataAfterScroll(Dataset &ds)
{
    if (mainWindow.showAttachedPosition)
        mainWindow.showAttachedPosition(store::positionText(ds));
}

void TDataModule1::searchDataAfterInsert(Dataset &ds)
{
    const auto bill = selectedBill();
    if (!bill)
        return; // refused before the insert
    newRecordDefaults(ds, *bill, true);
}

void TDataModule1::searchDataBeforePost(Dataset &ds)
{
    ZpDataSetBeforePost(ds);
}

void TDataModule1::attachImportRules()
{
    // An imported record takes its bank and bill type from the selected
    // template, so there must be one.
    searchData1.events.beforeInsert = [this](Dataset &ds) { ZpDataSetBeforeInsert(ds); };
    searchData1.events.afterInsert = [this](Dataset &ds) { searchDataAfterInsert(ds); };
    searchData1.events.beforePost = [this](Dataset &ds) { searchDataBeforePost(ds); };
    searchData1.events.uniqueConflict = [this](Dataset &ds) { return serialTaken(ds); };
}

void TDataModule1::detachImportRules()
{
    searchData1.events = {};
}

void TDataModule1::zhanghuBeforeDelete(Dataset &)
{
    Show_Tishi_windows2(QStringLiteral("删除当前收款人帐户信息记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

void TDataModule1::hkr_dataBeforeDelete(Dataset &)
{
    Show_Tishi_windows2(QStringLiteral("删除当前汇款人帐户信息记录?"));
    if (answer_ != 1)
        throw store::Abort();
}

QStringList TDataModule1::dictionaryValues(const QString &fieldName)
{
    zidian.close();
    zidian.setCommandLines({QStringLiteral("Select * from 字典"),
                            QStringLiteral("where 字段名称 = ?")}, {fieldName});
    zidian.open();
    QStringList out;
    for (zidian.first(); !zidian.eof(); zidian.next())
        out << zidian.text(QStringLiteral("字典内容"));
    return out;
}

void TDataModule1::openValueChooser(const QString &fieldName)
{
    dictionaryFieldName = fieldName;
    select_one.close();
    select_one.setCommandLines({QStringLiteral("Select * from 字典"),
                                QStringLiteral("where 字段名称=?")}, {fieldName});
    select_one.open();
}
