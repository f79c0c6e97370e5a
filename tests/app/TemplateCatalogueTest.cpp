/*
 * Tests the template tree: which node opens at startup from danju/Dj_No.txt, what opening a node
 * does to the form and to that file, how refused or out-of-range records are handled, the
 * new-bill-type and background-picture commands, and the offer of a shipped template. Each test
 * starts a MainWindow over a temporary application folder through AppRun. Tests that need a
 * different startup state build a fresh AppRun for each case.
 */
#include "app/PanelStatusBar.h"
#include "app/AppRun.h"
#include "app/MainWindow.h"
#include "app/Widgets.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"

#include <QAction>
#include <climits>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct CatalogueFlow : ::testing::Test, AppRun {
    QString selectedPath(MainWindow &w) const
    {
        QTreeWidgetItem *item = w.templateTree->currentItem();
        // A bill-type node reads as "bank/bill", while a bank node is just its own name.
        return item->parent() ? item->parent()->text(0) + "/" + item->text(0) : item->text(0);
    }
    QByteArray lastNodeFile() const
    {
        // Dj_No.txt holds the absolute index of the node last opened; it reads as empty when the
        // file cannot be opened.
        QFile f(dir.path("danju/Dj_No.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CatalogueFlow, ReopensTheTemplateTheLastTemplateFileNames)
{
    struct Case { QByteArray file; QString selected; QString loaded; };
    // An empty loaded path means no record is loaded, so currentDatPath is expected to be empty.
    const Case cases[] = {
        // Depth first from 0: 新版支票 holds four bill types, so 5 is the next bank.
        {"5\r\n", "中国建设银行", ""},
        {"6\r\n", "中国建设银行/转账支票", "danju/中国建设银行/转账支票.dat"},
        {"", "新版支票/转账支票", "danju/新版支票/转账支票.dat"}, // no file: index 1
        {"0\r\n", "新版支票", ""},                                  // a bank: nothing loads
    };
    for (const Case &c : cases) {
        // A fresh run for each case lets each startup read its own Dj_No.txt.
        AppRun fresh;
        if (!c.file.isEmpty())
            fresh.dir.write("danju/Dj_No.txt", c.file);
        else
            fresh.dir.remove("danju/Dj_No.txt");
        MainWindow &w = fresh.start();
        const ScriptedPrompter &p = fresh.prompter;
        SCOPED_TRACE(c.selected.toStdString());
        EXPECT_EQ(selectedPath(w), c.selected);
        EXPECT_EQ(w.currentDatPath(), c.loaded.isEmpty() ? QString() : fresh.dir.path(c.loaded));
        EXPECT_TRUE(p.texts("message").isEmpty()) << p.texts("message").join('|').toStdString();
    }
}

TEST_F(CatalogueFlow, ABadLastTemplateFileIsReportedAndStopsTheActivation)
{
    // "abc" is not a number and 999 lies past the last node. Each gives exactly one message and
    // loads nothing.
    for (QByteArray bad : {QByteArray("abc\r\n"), QByteArray("999\r\n")}) {
        AppRun fresh;
        fresh.dir.write("danju/Dj_No.txt", bad);
        MainWindow &w = fresh.start();
        const ScriptedPrompter &p = fresh.prompter;
        EXPECT_EQ(p.texts("message").size(), 1);
        EXPECT_TRUE(w.currentDatPath().isEmpty());
        // The reference window comes after the reopening step, so it is not shown.
        EXPECT_FALSE(p.texts("dialog").contains("printParametersGuide"));
    }
}

TEST_F(CatalogueFlow, LoadingShowsTheRecordAndRemembersTheNode)
{
    // The record is written to disk before startup; saveTemplateRecord returns a false value on
    // success, as the ASSERT_FALSE shows.
    TemplateRecord rec;
    rec.setPaperWidth(1710);
    rec.setPaperHeight(800);
    rec.setLeftMargin(-20);
    rec.setTopMargin(15);
    rec.setFeedDirection(2);
    rec.setAutoSetPrinter(true);
    rec.setPrintFlag(63, true);
    ASSERT_FALSE(saveTemplateRecord(dir.path("danju/中国银行/现金支票.dat"), rec));
    MainWindow *w = &start();
    // The bank's absolute index + 2 skips the bank and its first bill type; the assert below
    // confirms that node is 现金支票.
    QTreeWidgetItem *node = w->nodeAt(w->absoluteIndex(w->templateTree->findItems("中国银行", Qt::MatchExactly)[0]) + 2);
    ASSERT_EQ(node->text(0), QStringLiteral("现金支票"));
    w->openTemplateNode(node);
    EXPECT_EQ(w->paperWidthBox->value(), 1710);
    EXPECT_EQ(w->paperHeightBox->value(), 800);
    EXPECT_EQ(w->leftOffsetBox->value(), -20);
    EXPECT_EQ(w->topOffsetBox->value(), 15);
    EXPECT_TRUE(w->command("自动设置打印机")->isChecked());
    EXPECT_TRUE(w->command("显示打印项目选择窗口")->isChecked());
    EXPECT_TRUE(w->printItemPanel->isVisible());
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("新现金支票"));
    // Opening a bill type stores its absolute index in Dj_No.txt.
    EXPECT_EQ(lastNodeFile().trimmed().toInt(), w->absoluteIndex(node));

    // A bank click loads nothing; only the menu checks and the panel follow the record.
    w->record().setPrintFlag(63, false);
    // A bank click keeps the loaded path and paper width. Only the item panel follows the flag
    // just cleared in memory.
    w->openTemplateNode(node->parent());
    EXPECT_EQ(w->currentDatPath(), dir.path("danju/中国银行/现金支票.dat"));
    EXPECT_EQ(w->paperWidthBox->value(), 1710);
    EXPECT_FALSE(w->printItemPanel->isVisible());
    EXPECT_EQ(lastNodeFile().trimmed().toInt(), w->absoluteIndex(node));

    // Clicking the loaded bill type keeps in-memory edits; reload discards them.
    w->record().setPaperWidth(2000);
    // Opening the node already loaded does not reread the file, so the edit to 2000 survives;
    // reloadTemplate rereads it and restores 1710.
    w->openTemplateNode(node);
    EXPECT_EQ(w->record().paperWidth(), 2000);
    w->templateTree->setCurrentItem(node);
    w->reloadTemplate();
    EXPECT_EQ(w->record().paperWidth(), 1710);
}

// The template's picture too: the old items never stand on another's picture.
TEST_F(CatalogueFlow, ARefusedRecordLeavesTheLoadedTemplate)
{
    MainWindow *w = &start();
    const QString loaded = w->currentDatPath();
    const QSize picture = w->billPanel->size();
    QImage other(123, 45, QImage::Format_RGB32);
    other.fill(Qt::gray);
    // The loader refuses this record file, as the single message below shows. The 123 × 45 picture
    // beside it must not be shown.
    dir.write("danju/中国银行/转账支票.dat", QByteArray(60327, '\1'));
    ASSERT_TRUE(other.save(dir.path("danju/中国银行/转账支票.jpg"), "JPG"));
    QTreeWidgetItem *bank = w->templateTree->findItems("中国银行", Qt::MatchExactly)[0];
    ASSERT_EQ(bank->child(0)->text(0), "转账支票");
    w->openTemplateNode(bank->child(0));
    EXPECT_EQ(prompter.texts("message").size(), 1);
    EXPECT_EQ(w->currentDatPath(), loaded);
    // The panel keeps the loaded template's picture size.
    EXPECT_EQ(w->billPanel->size(), picture);

    // Reloading the loaded template whose record was damaged meanwhile.
    QTreeWidgetItem *loadedNode = w->templateTree->currentItem();
    // templatePath builds a file path from the application folder, bank, bill and extension; the
    // .dat form must equal the loaded path.
    const QString loadedPicture =
        catalogue::templatePath(dir.appDir(), loadedNode->parent()->text(0), loadedNode->text(0), ".jpg");
    ASSERT_EQ(catalogue::templatePath(dir.appDir(), loadedNode->parent()->text(0), loadedNode->text(0), ".dat"), loaded);
    QFile damaged(loaded);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(60327, '\1'));
    damaged.close();
    ASSERT_TRUE(other.save(loadedPicture, "JPG"));
    // The reload fails with a second message, and the picture just written over the old one is not
    // shown.
    EXPECT_FALSE(w->reloadTemplate());
    EXPECT_EQ(prompter.texts("message").size(), 2);
    EXPECT_EQ(w->billPanel->size(), picture);
}

TEST_F(CatalogueFlow, NewBillTypeAndBackgroundPictureCommands)
{
    MainWindow *w = &start();
    QTreeWidgetItem *bank = w->templateTree->findItems("北京银行", Qt::MatchExactly)[0];
    const int bills = bank->childCount();
    w->templateTree->setCurrentItem(bank);
    // With the bank current, the new bill type goes in at child 0.
    w->addNewBillType();
    EXPECT_EQ(bank->child(0)->text(0), QStringLiteral("新单据"));
    w->templateTree->setCurrentItem(bank->child(2));
    w->addNewBillType();
    EXPECT_EQ(bank->childCount(), bills + 2);
    // With a bill type current, the second new one is expected at the last index, bills + 1.
    EXPECT_EQ(bank->child(bills + 1)->text(0), QStringLiteral("新单据"));

    w->templateTree->setCurrentItem(bank);
    w->chooseBackgroundPicture();
    // A bank node cannot take a background picture.
    EXPECT_EQ(prompter.texts("message"), QStringList{"单据类型不能增加背景图片！"});

    // A picture with its record beside it replaces both; a file that is no picture replaces nothing.
    dir.write("incoming/.keep", "");
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(dir.path("incoming/cheque.jpg"), "JPG");
    TemplateRecord rec;
    rec.setPaperWidth(1234);
    ASSERT_FALSE(saveTemplateRecord(dir.path("incoming/cheque.dat"), rec));
    dir.write("incoming/broken.jpg", "not a picture");
    QTreeWidgetItem *bill = bank->child(1);
    w->templateTree->setCurrentItem(bill);
    // The file names are used in order: the first call gets broken.jpg and the second gets
    // cheque.jpg.
    prompter.fileNames = {dir.path("incoming/broken.jpg"), dir.path("incoming/cheque.jpg")};
    w->chooseBackgroundPicture();
    // A file that does not decode as a picture copies nothing.
    EXPECT_FALSE(QFile::exists(dir.path("danju/北京银行/" + bill->text(0) + ".jpg")));
    w->chooseBackgroundPicture();
    EXPECT_TRUE(QFile::exists(dir.path("danju/北京银行/" + bill->text(0) + ".jpg")));
    TemplateRecord copied;
    // The record lying beside the picture is copied as the bill's .dat, and the panel takes the
    // picture's 200 × 100 size.
    EXPECT_FALSE(readTemplateRecordFile(dir.path("danju/北京银行/" + bill->text(0) + ".dat"), copied));
    EXPECT_EQ(copied.paperWidth(), 1234);
    EXPECT_EQ(w->billPanel->size(), QSize(200, 100));
}

} // namespace

namespace {

TEST_F(CatalogueFlow, ATemplateWithValuesOutOfRangeIsReportedOnceAndItsFileKept)
{
    const QString file = dir.path("danju/新版支票/转账支票.dat");
    TemplateRecord record;
    ASSERT_FALSE(readTemplateRecordFile(file, record));
    record.setLeftMargin(INT_MIN);
    // Both this rectangle near INT_MAX and the INT_MIN margin are saved without complaint; loading
    // must report them in one message only.
    record.setPayeeRect(1, {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX});
    ASSERT_FALSE(saveTemplateRecord(file, record));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    MainWindow &w = start();
    EXPECT_EQ(w.currentDatPath(), file);
    const QStringList notes = prompter.texts("message").filter("超出范围");
    EXPECT_EQ(notes.size(), 1) << prompter.texts("message").join('|').toStdString();
    // The margin is clamped to -MarginLimit in memory and in the offset box.
    EXPECT_EQ(w.record().leftMargin(), -TemplateRecord::MarginLimit);
    EXPECT_EQ(w.leftOffsetBox->value(), -TemplateRecord::MarginLimit);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The file on disk is left byte for byte as saved.
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// No template ships for 中国建设银行 → 转账支票: chosen in the tree it says
// so and offers 新版支票's 转账支票; the answer decides whether anything is
// copied.
TEST_F(CatalogueFlow, ABillTypeWithoutATemplateOffersTheShippedOne)
{
    const QString ownRecord = "danju/中国建设银行/转账支票.dat", ownPicture = "danju/中国建设银行/转账支票.jpg";
    const QString shippedRecord = "danju/新版支票/转账支票.dat", shippedPicture = "danju/新版支票/转账支票.jpg";
    // Both answers to the offer are tried, each on a fresh folder.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "是" : "否");
        AppRun run;
        // The shipped bytes are read before startup, so any later overwrite of the shipped record
        // shows.
        const QByteArray shipped = bytesOf(run.dir.path(shippedRecord));
        MainWindow &w = run.start();
        ASSERT_TRUE(run.prompter.texts("ask").isEmpty());
        QTreeWidgetItem *bank = w.templateTree->findItems("中国建设银行", Qt::MatchExactly)[0];
        QTreeWidgetItem *bill = bank->child(0);
        ASSERT_EQ(bill->text(0), QStringLiteral("转账支票"));
        // Expanding and scrolling give the bill a real on-screen rectangle for the mouse click to
        // hit.
        bank->setExpanded(true);
        w.templateTree->scrollToItem(bill);
        auto clickNode = [&](QTreeWidgetItem *node) {
            QTest::mouseClick(w.templateTree->viewport(), Qt::LeftButton, {},
                              w.templateTree->visualItemRect(node).center());
        };

        // The answer is used by the next question asked.
        run.prompter.answers = {yes};
        clickNode(bill);
        ASSERT_EQ(run.prompter.texts("ask").size(), 1);
        EXPECT_TRUE(run.prompter.texts("ask")[0].startsWith("中国建设银行的“转账支票”还没有自己的票据模板"));
        EXPECT_TRUE(run.prompter.texts("message").isEmpty()) << run.prompter.all().join('|').toStdString();
        // The bill's own record path becomes current under either answer, even when no file is
        // made.
        EXPECT_EQ(w.currentDatPath(), run.dir.path(ownRecord));
        EXPECT_EQ(QFile::exists(run.dir.path(ownRecord)), yes);
        EXPECT_EQ(QFile::exists(run.dir.path(ownPicture)), yes);
        TemplateRecord shippedRec;
        ASSERT_FALSE(readTemplateRecordFile(run.dir.path(shippedRecord), shippedRec));
        // 是: the shipped items over the shipped picture; 否: the empty box, told why.
        EXPECT_EQ(w.record().payeeCount(), yes ? shippedRec.payeeCount() : 0);
        EXPECT_EQ(w.record().remitterCount(), yes ? shippedRec.remitterCount() : 0);
        // Declining leaves no picture shown.
        EXPECT_EQ(w.billPicture->pixmap().isNull(), !yes);

        // Clicked again, or after another template, it asks only while it has no template of its own.
        clickNode(bill);
        clickNode(bank->child(1));
        run.prompter.answers = {false};
        clickNode(bill);
        // With 是 the count is the first question plus 现金支票's; with 否 the bill is asked again,
        // giving 3.
        EXPECT_EQ(run.prompter.texts("ask").size(), yes ? 2 : 3); // 现金支票 asked too
        if (!yes) {
            // Declining never creates the bank's folder.
            EXPECT_FALSE(QDir(run.dir.path("danju/中国建设银行")).exists());
            continue;
        }
        // Adjusted and saved, it is its own: the shipped template stays as shipped.
        w.leftOffsetBox->setValue(37);
        // The save writes only the bill's own record. The shipped record stays byte for byte, and
        // the own picture is a byte copy of the shipped one.
        ASSERT_TRUE(w.saveTemplate()) << run.prompter.all().join('|').toStdString();
        TemplateRecord saved;
        ASSERT_FALSE(readTemplateRecordFile(run.dir.path(ownRecord), saved));
        EXPECT_EQ(saved.leftMargin(), 37);
        EXPECT_EQ(bytesOf(run.dir.path(shippedRecord)), shipped);
        EXPECT_EQ(bytesOf(run.dir.path(ownPicture)), bytesOf(run.dir.path(shippedPicture)));
    }
}

} // namespace
