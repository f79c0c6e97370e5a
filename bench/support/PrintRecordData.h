#pragma once
// The application folder and the generated print records the benchmarks run
// on. The records are the same from benchmark to benchmark but for the
// choices below, so that the ratios one benchmark measures can be set beside
// another's.
#include "common/AppDir.h"
#include "store/OfficeData.h"

#include "support/PlainSqlite.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace bench {

inline const QString kBank = QStringLiteral("新版支票");
inline const QString kBill = QStringLiteral("转账支票");
// The template opened first, then the other bill types of the bank.
inline const QStringList kFiveBills = {kBill, QStringLiteral("现金支票"), QStringLiteral("无存根支票"),
                                       QStringLiteral("背书"), QStringLiteral("进账单")};

// The folder the program runs from: the schema it builds its database from,
// the shipped assets named (their folders made) and empty folders named. The
// database itself is made by connectDatabase.
inline void layOutAppFolder(const AppDir &appDir, const QStringList &assets = {}, const QStringList &folders = {})
{
    QDir().mkpath(appDir.path("data"));
    QFile::copy(QStringLiteral(ZP_ASSETS_DIR "/data/zpdata.sql"), OfficeData::schemaFile(appDir));
    for (const QString &folder : folders)
        QDir().mkpath(appDir.path(folder));
    for (const QString &asset : assets) {
        QDir().mkpath(QFileInfo(appDir.path(asset)).path());
        QFile::copy(QStringLiteral(ZP_ASSETS_DIR "/") + asset, appDir.path(asset));
    }
}

// The print serial as the program numbers a day's bills.
inline QString serialOf(const QDate &d, int counter)
{
    return d.toString(QStringLiteral("yyyyMMdd_")) + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// The amount in words and the remitter: what a short record has besides the
// generated columns.
inline ColumnValues shortRecord()
{
    return {{QStringLiteral("金额大写"), QStringLiteral("壹仟贰佰叁拾肆元伍角陆分")},
            {QStringLiteral("汇出公司名称"), QStringLiteral("某某会计师事务所")}};
}

// The counts of a cheque: bills1 in 票据张数1, nought in the others.
inline ColumnValues billCounts(int bills1)
{
    ColumnValues c = {{QStringLiteral("票据张数1"), bills1}};
    for (const char *count : {"票据张数2", "本行票据", "其他票据", "数1", "数2"})
        c.emplace_back(QString::fromUtf8(count), 0);
    return c;
}

// Every column a filled cheque has, the date in words and the counts too.
inline ColumnValues filledCheque()
{
    ColumnValues c = {{QStringLiteral("年大写"), QStringLiteral("贰零壹伍")},
                      {QStringLiteral("月大写"), QStringLiteral("零壹")},
                      {QStringLiteral("日大写"), QStringLiteral("零伍")}};
    for (auto &v : billCounts(0))
        c.push_back(std::move(v));
    c.emplace_back(QStringLiteral("收款人开户银行"), QStringLiteral("中国工商银行某某支行"));
    for (auto &v : shortRecord())
        c.push_back(std::move(v));
    c.emplace_back(QStringLiteral("汇出银行"), QStringLiteral("中国建设银行某某分行营业部"));
    c.emplace_back(QStringLiteral("汇出账号"), QStringLiteral("4400 1234 5678 9012"));
    return c;
}

// Forty bills a day from 2015-01-01 on, amounts 100 + (i % 997) * 13.25, five
// hundred payees in turn; every column not written stays null.
struct PrintRecords {
    int count = 0;
    // Taken in turn, record by record.
    QStringList bills{kBill};
    // Every third record's 用途 服务费 rather than 货款.
    bool mixedPurposes = false;
    // 年, 月 and 日 of the record's date written as well.
    bool dateParts = false;
    // Columns of the same value on every record.
    ColumnValues constants = shortRecord();

    QStringList columns() const
    {
        QStringList c = {QStringLiteral("打印序号"), QStringLiteral("年月日"), QStringLiteral("金额"),
                         QStringLiteral("银行名称"), QStringLiteral("票据名称"), QStringLiteral("用途"),
                         QStringLiteral("收款人全称"), QStringLiteral("收款人账号")};
        if (dateParts)
            c << QStringLiteral("年") << QStringLiteral("月") << QStringLiteral("日");
        for (const auto &[name, value] : constants)
            c << name;
        return c;
    }

    QString insertStatement() const
    {
        const QStringList c = columns();
        return QStringLiteral("insert into 打印数据 (%1) values (%2)")
            .arg(c.join(QStringLiteral(", ")), QStringList(c.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }

    // Record i's values in the order of columns().
    QVariantList values(int i) const
    {
        const QDate d = QDate(2015, 1, 1).addDays(i / 40);
        QVariantList v = {serialOf(d, i % 40 + 1),
                          d.toString(QStringLiteral("yyyy-MM-dd")),
                          100.0 + (i % 997) * 13.25,
                          kBank,
                          bills[i % bills.size()],
                          mixedPurposes && i % 3 == 0 ? QStringLiteral("服务费") : QStringLiteral("货款"),
                          QStringLiteral("某某市某某贸易有限责任公司%1").arg(i % 500),
                          QStringLiteral("6222 0210 0100 %1").arg(i % 500, 4, 10, QLatin1Char('0'))};
        if (dateParts)
            v << QString::number(d.year()) << d.toString(QStringLiteral("MM")) << d.toString(QStringLiteral("dd"));
        for (const auto &[name, value] : constants)
            v << value;
        return v;
    }
};

// Writes the records through the sqlite3 library in one transaction.
inline void fillPrintRecords(sqlite3 *db, const PrintRecords &records)
{
    plain::check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db, "begin");
    {
        plain::Statement insert(db, records.insertStatement());
        for (int i = 0; i < records.count; ++i) {
            const QVariantList v = records.values(i);
            for (int k = 0; k < v.size(); ++k)
                insert.bind(k + 1, v[k]);
            plain::check(sqlite3_step(insert.get()), db, "insert");
            sqlite3_reset(insert.get());
        }
    }
    plain::check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db, "commit");
}

} // namespace bench
