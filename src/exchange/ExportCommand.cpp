#include "exchange/ExportCommand.h"
#include "common/ChooserFolders.h"
#include "exchange/WorkbookCells.h"

#include "exchange/ExportRecords.h"
#include "exchange/ImportProgress.h"
#include "common/Prompter.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QDir>
#include <QFileInfo>

namespace exchange {

QString workbookSaveFilter()
{
    return QStringLiteral("Microsoft Excel 97-2003 文件(*.xls);;Microsoft Excel 文件(*.xlsx)");
}

namespace {

const QString kFailed = QStringLiteral("不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误。");

} // namespace

QString withWorkbookSuffix(const QString &name, qint64 records)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx"))
        return name;
    // The header row takes one of the sheet's rows.
    return name + (records + 1 > kMaxXlsRows ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
}

QString exportToExcel(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent)
{
    QString file = prompter.saveFileName(QStringLiteral("请输入新生成的Excel文件名称"), workbookSaveFilter(),
                                         chooserfolders::folderFor(appDir, QStringLiteral("export")));
    if (file.isEmpty())
        return {};
    chooserfolders::remember(appDir, QStringLiteral("export"), file);
    store::Dataset &records = data.printRecords;
    file = withWorkbookSuffix(file, records.isOpen() ? records.rowCount() : 0);
    if (QFileInfo::exists(file)) {
        data.ask(QStringLiteral("文件“%1”已经存在，要用这些打印数据替换它吗？").arg(file));
        if (data.questionAnswer() != 1)
            return {};
    }
    if (!records.isOpen()) {
        // Closed by a search that failed, or never opened: no bill type chosen.
        prompter.message(records.commandText().isEmpty()
                             ? QStringLiteral("请先选择一种票据！")
                             : QStringLiteral("打印记录未能打开，请重新查询后再导出。"));
        return {};
    }
    records.disableControls();
    // Going to the first record stores or drops a bill being entered, as any
    // move does; when its rules refuse, nothing has been written.
    try {
        records.first();
    } catch (...) {
        records.enableControls();
        throw;
    }
    struct Resume {
        store::Dataset &ds;
        ~Resume()
        {
            ds.enableControls();
            // Left on the last record, as after walking the list; moving
            // between saved records is never refused.
            try {
                if (ds.isOpen() && !ds.isEmpty())
                    ds.last();
            } catch (...) {
            }
        }
    } resume{records};
    bool written = false;
    const int rows = records.rowCount();
    try {
        auto writer = WorkbookWriter::create(file, QStringLiteral("Sheet1"));
        RowProgress progress(parent, QStringLiteral("ExportProgress"), QStringLiteral("正在保存打印数据……"), rows);
        written = writeRecords(records, *writer, [&](int done) { return progress.step(done); });
        if (written)
            writer->finish();
    } catch (const WorkbookFileUnwritable &e) {
        // Only a file that cannot be written may be one another program holds.
        prompter.message(kFailed + QLatin1Char('\n') + e.text());
        return {};
    } catch (const WorkbookError &e) {
        prompter.message(QStringLiteral("没有生成Excel文件：%1").arg(e.text()));
        return {};
    }
    if (!written) {
        prompter.message(QStringLiteral("已取消保存，没有生成文件。"));
        return {};
    }
    return QStringLiteral("已导出 %1 条记录到 %2").arg(rows).arg(QDir::toNativeSeparators(file));
}

} // namespace exchange
