#include "app/PanelStatusBar.h"
#include "app/AppRun.h"
#include "app/Tmain.h"
#include "app/Widgets.h"
#include "store/TDataModule1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/Catalogue.h"
#include "templates/DanJuCanShu.h"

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
    QString selectedPath(Tmain &w) const
    {
        QTreeWidgetItem *item = w.TreeView1->currentItem();
        return item->parent() ? item->parent()->text(0) + "/" + item->text(0) : item->text(0);
    }
    QByteArray djNo() const
    {
        QFile f(dir.path("danju/Dj_No.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CatalogueFlow, ReopensTheTemplateNamedByDjNo)
{
    struct Case { QByteArray file; QString selected; QString loaded; };
    const Case cases[] = {
        // Depth first from 0: 新版支票 holds four bill types, so 5 is the next bank.
        {"5\r\n", "中国建设银行", ""},
        {"6\r\n", "中国建设银行/转账支票", "danju/中国建设银行/转账支票.dat"},
        {"", "新版支票/转账支票", "danju/新版支票/转账支票.dat"}, // no file: index 1
        {"0\r\n", "新版支票", ""},                                  // a bank: nothing loads
    };
    for (const Case &c : cases) {
        AppRun fresh;
        if (!c.file.isEmpty())
            fresh.dir.write("danju/Dj_No.txt", c.file);
        else
            fresh.dir.remove("danju/Dj_No.txt");
        Tmain &w = fresh.start();
        const ScriptedPrompter &p = fresh.prompter;
        SCOPED_TRACE(c.selected.toStdString());
        EXPECT_EQ(selectedPath(w), c.selected);
        EXPECT_EQ(w.currentDatPath(), c.loaded.isEmpty() ? QString() : fresh.dir.path(c.loaded));
        EXPECT_TRUE(p.texts("message").isEmpty()) << p.texts("message").join('|').toStdString();
    }
}

TEST_F(CatalogueFlow, BadDjNoIsReportedAndStopsTheActivation)
{
    for (QByteArray bad : {QByteArray("abc\r\n"), QByteArray("999\r\n")}) {
        AppRun fresh;
        fresh.dir.write("danju/Dj_No.txt", bad);
        Tmain &w = fresh.start();
        const ScriptedPrompter &p = fresh.prompter;
        EXPECT_EQ(p.texts("message").size(), 1);
        EXPECT_TRUE(w.currentDatPath().isEmpty());
        // The reference window comes after the reopening step, so it is not shown.
        EXPECT_FALSE(p.texts("dialog").contains("printParametersGuide"));
    }
}

TEST_F(CatalogueFlow, LoadingShowsTheRecordAndRemembersTheNode)
{
    DanJuCanShu rec;
    rec.set_Paper_Width(1710);
    rec.set_Paper_Height(800);
    rec.set_Left_Margin(-20);
    rec.set_Top_Margin(15);
    rec.set_JinZhi_Fangxiang(2);
    rec.set_Auto_SetPrinter(true);
    rec.set_Print_Flag(63, true);
    ASSERT_FALSE(Save_DanJu_CanShu(dir.path("danju/中国银行/现金支票.dat"), rec));
    Tmain *w = &start();
    QTreeWidgetItem *node = w->nodeAt(w->absoluteIndex(w->TreeView1->findItems("中国银行", Qt::MatchExactly)[0]) + 2);
    ASSERT_EQ(node->text(0), QStringLiteral("现金支票"));
    w->TreeView1Click(node);
    EXPECT_EQ(w->UpDown10->value(), 1710);
    EXPECT_EQ(w->UpDown11->value(), 800);
    EXPECT_EQ(w->SpinEdit1->value(), -20);
    EXPECT_EQ(w->SpinEdit2->value(), 15);
    EXPECT_TRUE(w->command("自动设置打印机")->isChecked());
    EXPECT_TRUE(w->command("显示打印项目选择窗口")->isChecked());
    EXPECT_TRUE(w->Panel9->isVisible());
    EXPECT_EQ(w->statusPanels()->panelText(1), QStringLiteral("新现金支票"));
    EXPECT_EQ(djNo().trimmed().toInt(), w->absoluteIndex(node));

    // A bank click loads nothing; only the menu checks and the panel follow the record.
    w->record().set_Print_Flag(63, false);
    w->TreeView1Click(node->parent());
    EXPECT_EQ(w->currentDatPath(), dir.path("danju/中国银行/现金支票.dat"));
    EXPECT_EQ(w->UpDown10->value(), 1710);
    EXPECT_FALSE(w->Panel9->isVisible());
    EXPECT_EQ(djNo().trimmed().toInt(), w->absoluteIndex(node));

    // Clicking the loaded bill type keeps in-memory edits; reload discards them.
    w->record().set_Paper_Width(2000);
    w->TreeView1Click(node);
    EXPECT_EQ(w->record().Paper_Width(), 2000);
    w->TreeView1->setCurrentItem(node);
    w->reloadTemplate();
    EXPECT_EQ(w->record().Paper_Width(), 1710);
}

// The template's picture too: the old items never stand on another's picture.
TEST_F(CatalogueFlow, ARefusedRecordLeavesTheLoadedTemplate)
{
    Tmain *w = &start();
    const QString loaded = w->currentDatPath();
    const QSize picture = w->Panel3->size();
    QImage other(123, 45, QImage::Format_RGB32);
    other.fill(Qt::gray);
    dir.write("danju/中国银行/转账支票.dat", QByteArray(60327, '\1'));
    ASSERT_TRUE(other.save(dir.path("danju/中国银行/转账支票.jpg"), "JPG"));
    QTreeWidgetItem *bank = w->TreeView1->findItems("中国银行", Qt::MatchExactly)[0];
    ASSERT_EQ(bank->child(0)->text(0), "转账支票");
    w->TreeView1Click(bank->child(0));
    EXPECT_EQ(prompter.texts("message").size(), 1);
    EXPECT_EQ(w->currentDatPath(), loaded);
    EXPECT_EQ(w->Panel3->size(), picture);

    // Reloading the loaded template whose record was damaged meanwhile.
    QTreeWidgetItem *loadedNode = w->TreeView1->currentItem();
    const QString loadedPicture =
        catalogue::templatePath(dir.appDir(), loadedNode->parent()->text(0), loadedNode->text(0), ".jpg");
    ASSERT_EQ(catalogue::templatePath(dir.appDir(), loadedNode->parent()->text(0), loadedNode->text(0), ".dat"), loaded);
    QFile damaged(loaded);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(60327, '\1'));
    damaged.close();
    ASSERT_TRUE(other.save(loadedPicture, "JPG"));
    EXPECT_FALSE(w->reloadTemplate());
    EXPECT_EQ(prompter.texts("message").size(), 2);
    EXPECT_EQ(w->Panel3->size(), picture);
}

TEST_F(CatalogueFlow, NewBillTypeAndBackgroundPictureCommands)
{
    Tmain *w = &start();
    QTreeWidgetItem *bank = w->TreeView1->findItems("北京银行", Qt::MatchExactly)[0];
    const int bills = bank->childCount();
    w->TreeView1->setCurrentItem(bank);
    w->addNewBillType();
    EXPECT_EQ(bank->child(0)->text(0), QStringLiteral("新单据"));
    w->TreeView1->setCurrentItem(bank->child(2));
    w->addNewBillType();
    EXPECT_EQ(bank->childCount(), bills + 2);
    EXPECT_EQ(bank->child(bills + 1)->text(0), QStringLiteral("新单据"));

    w->TreeView1->setCurrentItem(bank);
    w->chooseBackgroundPicture();
    EXPECT_EQ(prompter.texts("message"), QStringList{"单据类型不能增加背景图片！"});

    // A picture with its record beside it replaces both; a file that is no picture replaces nothing.
    dir.write("incoming/.keep", "");
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(dir.path("incoming/cheque.jpg"), "JPG");
    DanJuCanShu rec;
    rec.set_Paper_Width(1234);
    ASSERT_FALSE(Save_DanJu_CanShu(dir.path("incoming/cheque.dat"), rec));
    dir.write("incoming/broken.jpg", "not a picture");
    QTreeWidgetItem *bill = bank->child(1);
    w->TreeView1->setCurrentItem(bill);
    prompter.fileNames = {dir.path("incoming/broken.jpg"), dir.path("incoming/cheque.jpg")};
    w->chooseBackgroundPicture();
    EXPECT_FALSE(QFile::exists(dir.path("danju/北京银行/" + bill->text(0) + ".jpg")));
    w->chooseBackgroundPicture();
    EXPECT_TRUE(QFile::exists(dir.path("danju/北京银行/" + bill->text(0) + ".jpg")));
    DanJuCanShu copied;
    EXPECT_FALSE(readDanJuCanShuFile(dir.path("danju/北京银行/" + bill->text(0) + ".dat"), copied));
    EXPECT_EQ(copied.Paper_Width(), 1234);
    EXPECT_EQ(w->Panel3->size(), QSize(200, 100));
}

} // namespace

namespace {

TEST_F(CatalogueFlow, ATemplateWithValuesOutOfRangeIsReportedOnceAndItsFileKept)
{
    const QString file = dir.path("danju/新版支票/转账支票.dat");
    DanJuCanShu record;
    ASSERT_FALSE(readDanJuCanShuFile(file, record));
    record.set_Left_Margin(INT_MIN);
    record.set_skr_Rect(1, {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX});
    ASSERT_FALSE(Save_DanJu_CanShu(file, record));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    Tmain &w = start();
    EXPECT_EQ(w.currentDatPath(), file);
    const QStringList notes = prompter.texts("message").filter("超出范围");
    EXPECT_EQ(notes.size(), 1) << prompter.texts("message").join('|').toStdString();
    EXPECT_EQ(w.record().Left_Margin(), -DanJuCanShu::MarginLimit);
    EXPECT_EQ(w.SpinEdit1->value(), -DanJuCanShu::MarginLimit);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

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
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "是" : "否");
        AppRun run;
        const QByteArray shipped = bytesOf(run.dir.path(shippedRecord));
        Tmain &w = run.start();
        ASSERT_TRUE(run.prompter.texts("ask").isEmpty());
        QTreeWidgetItem *bank = w.TreeView1->findItems("中国建设银行", Qt::MatchExactly)[0];
        QTreeWidgetItem *bill = bank->child(0);
        ASSERT_EQ(bill->text(0), QStringLiteral("转账支票"));
        bank->setExpanded(true);
        w.TreeView1->scrollToItem(bill);
        auto clickNode = [&](QTreeWidgetItem *node) {
            QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {},
                              w.TreeView1->visualItemRect(node).center());
        };

        run.prompter.answers = {yes};
        clickNode(bill);
        ASSERT_EQ(run.prompter.texts("ask").size(), 1);
        EXPECT_TRUE(run.prompter.texts("ask")[0].startsWith("中国建设银行的“转账支票”还没有自己的票据模板"));
        EXPECT_TRUE(run.prompter.texts("message").isEmpty()) << run.prompter.all().join('|').toStdString();
        EXPECT_EQ(w.currentDatPath(), run.dir.path(ownRecord));
        EXPECT_EQ(QFile::exists(run.dir.path(ownRecord)), yes);
        EXPECT_EQ(QFile::exists(run.dir.path(ownPicture)), yes);
        DanJuCanShu shippedRec;
        ASSERT_FALSE(readDanJuCanShuFile(run.dir.path(shippedRecord), shippedRec));
        // 是: the shipped items over the shipped picture; 否: the empty box, told why.
        EXPECT_EQ(w.record().skr_Count(), yes ? shippedRec.skr_Count() : 0);
        EXPECT_EQ(w.record().hkr_Count(), yes ? shippedRec.hkr_Count() : 0);
        EXPECT_EQ(w.Image1->pixmap().isNull(), !yes);

        // Clicked again, or after another template, it asks only while it has no template of its own.
        clickNode(bill);
        clickNode(bank->child(1));
        run.prompter.answers = {false};
        clickNode(bill);
        EXPECT_EQ(run.prompter.texts("ask").size(), yes ? 2 : 3); // 现金支票 asked too
        if (!yes) {
            EXPECT_FALSE(QDir(run.dir.path("danju/中国建设银行")).exists());
            continue;
        }
        // Adjusted and saved, it is its own: the shipped template stays as shipped.
        w.SpinEdit1->setValue(37);
        ASSERT_TRUE(w.saveTemplate()) << run.prompter.all().join('|').toStdString();
        DanJuCanShu saved;
        ASSERT_FALSE(readDanJuCanShuFile(run.dir.path(ownRecord), saved));
        EXPECT_EQ(saved.Left_Margin(), 37);
        EXPECT_EQ(bytesOf(run.dir.path(shippedRecord)), shipped);
        EXPECT_EQ(bytesOf(run.dir.path(ownPicture)), bytesOf(run.dir.path(shippedPicture)));
    }
}

} // namespace
