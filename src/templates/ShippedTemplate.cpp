/*
 * Starts a bill type of any bank from a template of the shipped bank. shippedBillFor picks the
 * source bill, copyShippedTemplate copies its record and picture into the bank's folder, and
 * offerShippedTemplate asks the operator first and reports through the prompter. A target record
 * already there refuses the copy, and a target picture already there is kept.
 */
#include "templates/ShippedTemplate.h"

#include "common/Prompter.h"
#include "common/TextFile.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace catalogue {

namespace {

// Gives nothing only when the file cannot be opened; an empty file gives an empty array.
std::optional<QByteArray> readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

// Looks up the shipped bank in the fixed tree: a bill it has maps to itself and any other to the
// bank's first bill; without that bank the name comes back unchanged.
QString shippedBillFor(const QString &bill)
{
    for (const Bank &bank : fixedTree())
        if (bank.name == ShippedBank)
            return bank.bills.contains(bill) ? bill : bank.bills.first();
    return bill;
}

bool hasOwnTemplate(const AppDir &appDir, const QString &bank, const QString &bill)
{
    return QFileInfo::exists(templatePath(appDir, bank, bill, QStringLiteral(".dat")));
}

std::optional<QString> copyShippedTemplate(const AppDir &appDir, const QString &bank, const QString &bill)
{
    const QString shipped = shippedBillFor(bill);
    const QString fromRecord = templatePath(appDir, ShippedBank, shipped, QStringLiteral(".dat"));
    const QString toRecord = templatePath(appDir, bank, bill, QStringLiteral(".dat"));
    const QString toPicture = templatePath(appDir, bank, bill, QStringLiteral(".jpg"));
    if (QFileInfo::exists(toRecord))
        return QStringLiteral("票据模板已存在，不会被覆盖：%1").arg(toRecord);

    // Only a whole record is copied, so that what is copied loads.
    const auto record = readAll(fromRecord);
    // A source shorter than one record is refused here; a longer one is copied as it is, and
    // readTemplateRecordFile later takes only its first RecordSize bytes.
    if (!record || record->size() < TemplateRecord::RecordSize)
        return QStringLiteral("没有可复制的票据模板：%1").arg(fromRecord);
    std::optional<QByteArray> picture;
    // The source picture is read only when the target has none; a missing source picture leaves
    // picture empty, so the record is copied alone.
    if (!QFileInfo::exists(toPicture))
        picture = readAll(templatePath(appDir, ShippedBank, shipped, QStringLiteral(".jpg")));

    const QString folder = bankFolder(appDir, bank);
    // mkdir makes only the bank folder itself, so its parent must already exist.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return QStringLiteral("无法建立票据文件夹：%1").arg(folder);
    if (picture && !textfile::writeNewWhole(toPicture, *picture))
        return QStringLiteral("无法复制文件到 %1").arg(toPicture);
    // The picture is written first so that a failed record write can remove it again; the message
    // then depends on whether a record is there after the failure.
    if (!textfile::writeNewWhole(toRecord, *record)) {
        if (picture)
            QFile::remove(toPicture);
        return QFileInfo::exists(toRecord) ? QStringLiteral("票据模板已存在，不会被覆盖：%1").arg(toRecord)
                                           : QStringLiteral("无法复制文件到 %1").arg(toRecord);
    }
    return std::nullopt;
}

bool offerShippedTemplate(Prompter &prompter, const AppDir &appDir, const QString &bank, const QString &bill)
{
    if (hasOwnTemplate(appDir, bank, bill))
        return false;
    const QString shipped = shippedBillFor(bill);
    const QString fromRecord = templatePath(appDir, ShippedBank, shipped, QStringLiteral(".dat"));
    // Here the source would be the target itself, so there is nothing to offer.
    if (bank == ShippedBank && bill == shipped) {
        prompter.message(QStringLiteral("%1的“%2”没有票据模板，缺少文件：%3").arg(bank, bill, fromRecord));
        return false;
    }
    if (!QFileInfo::exists(fromRecord)) {
        prompter.message(QStringLiteral("%1的“%2”还没有自己的票据模板，也没有可作起点的模板：%3")
                             .arg(bank, bill, fromRecord));
        return false;
    }
    const bool ownPicture = QFileInfo::exists(templatePath(appDir, bank, bill, QStringLiteral(".jpg")));
    const bool yes = prompter.ask(
        QStringLiteral("%1的“%2”还没有自己的票据模板，打开后没有打印项目。\n"
                       "是否以%3的“%4”模板为起点？它的%5将复制到 danju/%1/，"
                       "再按这张票据调整位置并“保存”，即成为它自己的模板。")
            .arg(bank, bill, ShippedBank, shipped,
                 ownPicture ? QStringLiteral("票据参数（已有的图片保留）") : QStringLiteral("票据参数和图片")));
    if (!yes)
        return false;
    if (auto error = copyShippedTemplate(appDir, bank, bill)) {
        prompter.message(*error);
        return false;
    }
    return true;
}

} // namespace catalogue
