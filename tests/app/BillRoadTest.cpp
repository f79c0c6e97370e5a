// One bill from a new bill to its print record, through the real main window.
#include "app/PanelStatusBar.h"
#include "app/AppRun.h"
#include "app/MainWindow.h"
#include "app/Widgets.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/Catalogue.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test starts the real program through AppRun::start and keeps its main window; SetUp stops
// before the test body unless the window opened the new-style transfer-cheque template under the
// test folder, because every test below relies on that template's items, paper and folder name.
struct BillRoad : ::testing::Test, AppRun {
    MainWindow *w = nullptr;

    void SetUp() override
    {
        w = &start();
        ASSERT_EQ(w->currentDatPath(), dir.path("danju/新版支票/转账支票.dat"));
    }
    // Searches the payee group's editors for the one whose tooltip equals the item name and
    // returns null when none matches, so callers that use the result without checking assume the
    // loaded template has that item.
    ItemEdit *payee(const QString &name) const
    {
        for (ItemEdit *e : w->canvas().editors(ItemGroup::Payee))
            if (e->toolTip() == name)
                return e;
        return nullptr;
    }
};

TEST_F(BillRoad, NewBillAmountEnterPrintAppendsANumberedRecord)
{
    // A new bill clears the editors first, so the texts checked below come only from what this
    // test types.
    w->newBillButton->click();
    ItemEdit *capital = payee("金额大写");
    ASSERT_TRUE(capital);
    payee("收款人全称")->setText("上海'甲乙'有限公司");
    capital->setText("1200.5");
    // Return in the capital-amount item converts the typed figure: 1200.5 becomes the capital
    // words, and the amount item shows it with a thousands separator and two decimals as
    // "1,200.50".
    QTest::keyClick(capital, Qt::Key_Return);
    EXPECT_EQ(capital->text(), QStringLiteral("壹仟贰佰元零伍角整"));
    EXPECT_EQ(payee("金额")->text(), QStringLiteral("1,200.50"));
    // Collects the digit boxes' texts in editor order; from the seventh box on they must read
    // "120050", the digits of 1,200.50 without separator or point.
    const QStringList boxes = [&] {
        QStringList t;
        for (ItemEdit *e : w->canvas().editors(ItemGroup::DigitBoxes1))
            t << e->text();
        return t;
    }();
    EXPECT_EQ(boxes.mid(6).join(""), QStringLiteral("120050"));

    const QString pdf = dir.path("bill.pdf");
    // Sending the printer to a PDF file lets the test prove by the file's size that a page was
    // written, with no printer device.
    w->printer().setOutputFormat(QPrinter::PdfFormat);
    w->printer().setOutputFileName(pdf);
    // The bill is wider than A4: the automatic set-up gives it its own paper.
    w->command("自动设置打印机")->trigger();
    w->printCurrentBill();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.texts("error").join('|').toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // printCurrentBill is expected to append exactly one record; its serial is today's date as
    // yyyyMMdd plus "_0001", and its bank name is the template's folder name from the path checked
    // in SetUp.
    store::Dataset &records = data.printRecords;
    ASSERT_EQ(records.recordCount(), 1);
    EXPECT_EQ(records.text("收款人全称"), QStringLiteral("上海'甲乙'有限公司"));
    EXPECT_DOUBLE_EQ(records.asFloat("金额"), 1200.5);
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(records.text("打印序号"), today + "_0001");
    EXPECT_EQ(records.text("银行名称"), QStringLiteral("新版支票"));
    // The bill shows the record it was written into.
    EXPECT_EQ(payee("金额")->text(), QStringLiteral("1,200.50"));

    // Another template without records shows no stale position.
    w->pages->setCurrentIndex(1);
    // Moving to the first record sets a known position, so status panel 3 reads position over
    // count as "1/1".
    records.first();
    EXPECT_EQ(w->statusPanels()->panelText(3), QStringLiteral("1/1"));
    // The first bank's first child is the loaded template and its second child one without
    // records, so opening it must show "0/0", and reopening the first must show "1/1" again.
    QTreeWidgetItem *bank = w->templateTree->topLevelItem(0);
    w->openTemplateNode(bank->child(1));
    EXPECT_EQ(w->statusPanels()->panelText(3), QStringLiteral("0/0"));
    w->openTemplateNode(bank->child(0));
    EXPECT_EQ(w->statusPanels()->panelText(3), QStringLiteral("1/1"));
}

TEST_F(BillRoad, SaveWritesTheTemplateTheCatalogueAndTheBill)
{
    // The catalogue file is removed so that finding it afterwards proves the save wrote it.
    dir.remove("danju/danju.list");
    w->paperWidthBox->setValue(1710);
    w->leftOffsetBox->setValue(-20);
    w->newBillButton->click();
    payee("收款人全称")->setText("丙公司");
    w->saveTemplateButton->click();

    TemplateRecord saved;
    // The test expects readTemplateRecordFile to return false for the freshly saved file before it
    // reads the margin typed into the offset box.
    ASSERT_FALSE(readTemplateRecordFile(dir.path("danju/新版支票/转账支票.dat"), saved));
    EXPECT_EQ(saved.leftMargin(), -20);
    EXPECT_TRUE(QFile::exists(dir.path("danju/danju.list")));
    // Saving also stores the typed bill, so the table holds one record with the typed payee and
    // the position reads "1/1".
    ASSERT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(data.printRecords.text("收款人全称"), QStringLiteral("丙公司"));
    EXPECT_EQ(w->statusPanels()->panelText(3), QStringLiteral("1/1"));

    // The selection moved by the keyboard loads nothing; the save still writes the loaded template.
    QTreeWidgetItem *other = w->templateTree->topLevelItem(1)->child(0);
    // Selecting a node does not open it, so the save must write only the template that was loaded
    // and create no file under the other bank's folder.
    w->templateTree->setCurrentItem(other);
    w->saveTemplateButton->click();
    EXPECT_FALSE(QFile::exists(dir.path("danju/中国建设银行/转账支票.dat")));

    // With the item names shown, the editors' texts stay out of the record.
    w->command("位置调试状态提示")->trigger();
    // With item names shown in the editors, a further save leaves the count at one and the stored
    // payee unchanged.
    w->saveTemplateButton->click();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
    EXPECT_EQ(data.printRecords.text("收款人全称"), QStringLiteral("丙公司"));
}

TEST_F(BillRoad, SizeStripAndDateSpinners)
{
    auto *width = w->paperWidthBox->findChild<QLineEdit *>();
    // Typing 50 and pressing Return leaves 100 in both the record and the box; the bill panel's
    // width is checked as it follows the new paper width.
    width->setText("50");
    QTest::keyClick(w->paperWidthBox, Qt::Key_Return);
    EXPECT_EQ(w->record().paperWidth(), 100);
    EXPECT_EQ(w->paperWidthBox->value(), 100);
    EXPECT_EQ(w->billPanel->width(), 38);

    w->monthBox->setValue(9);
    // Stepping from 9 gives month 10, whose capital item must read "零壹拾".
    w->monthBox->stepBy(1);
    ItemEdit *month = nullptr;
    for (ItemEdit *e : w->canvas().editors(ItemGroup::Remitter))
        if (e->toolTip() == QStringLiteral("月大写"))
            month = e;
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), QStringLiteral("零壹拾"));
    // The item follows the box however its value changes.
    w->monthBox->setValue(3);
    // The capital month table is indexed from zero, so month 3 is looked up at index 2.
    EXPECT_EQ(month->text(), w->capitalDateTables().month.value(2));
}

TEST_F(BillRoad, MoveModeNudgesAnItemAndShowsTheReadout)
{
    ItemEdit *name = payee("收款人全称");
    // The item's top is captured first, so a single Down press is measured as a move of exactly
    // one unit.
    const int top = w->record().payeeRect(1).Top;
    w->unlockMoveButton->click();
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(w->record().payeeRect(1).Top, top + 1);
    EXPECT_FALSE(w->statusPanels()->panelText(1).isEmpty());
    // Once moving is locked again, Down must leave the top where the unlocked press put it.
    w->lockMoveButton->click();
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(w->record().payeeRect(1).Top, top + 1);
}

} // namespace

namespace {

TEST_F(BillRoad, PrintAllPrintsEveryListedRecordAndEndsOnTheLast)
{
    // Three bills on file, newest first.
    for (const char *name : {"甲", "乙", "丙"}) {
        // Each round starts a new bill and saves it, so three saves leave three records.
        w->newBillButton->click();
        payee("收款人全称")->setText(QString::fromUtf8(name));
        w->saveTemplateButton->click();
    }
    store::Dataset &records = data.printRecords;
    ASSERT_EQ(records.recordCount(), 3);
    // Starting from the first record shows that printAll walked the list: it must finish on the
    // third record, with the payee editor showing that record's payee, and the count stays at
    // three.
    records.first();

    w->printer().setOutputFormat(QPrinter::PdfFormat);
    w->printer().setOutputFileName(dir.path("all.pdf"));
    // The scripted prompter accepts the print dialog, so printAll goes on to print.
    prompter.printerAccepted = true;
    w->printAll();
    EXPECT_TRUE(prompter.texts("error").isEmpty()) << prompter.texts("error").join('|').toStdString();
    EXPECT_GT(QFileInfo(dir.path("all.pdf")).size(), 0);
    EXPECT_EQ(records.recordCount(), 3);
    EXPECT_EQ(records.recNo(), 3);
    EXPECT_EQ(payee("收款人全称")->text(), records.text("收款人全称"));
}

} // namespace
