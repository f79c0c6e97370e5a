// Closing the program does not drop a bill the clerk typed and has neither
// saved nor printed without asking first; anything else closes at once.
#include "app/AppRun.h"
#include "editor/ItemEdit.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *const Question = "当前票据尚未保存，确定退出吗？";

struct CloseWithTypedBill : ::testing::Test, AppRun {
    MainWindow *w = nullptr;

    void SetUp() override
    {
        w = &start();
        printToPdf(dir.path("bill.pdf"));
        prompter.shown.clear(); // the start-up windows
    }
    // Typed as a clerk types: key by key into the payee's name, and an amount.
    void typePayee()
    {
        w->newBillButton->click();
        ItemEdit *name = payee("收款人全称");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "ABC Trading");
        ItemEdit *capital = payee("金额大写");
        QTest::keyClicks(capital, "100");
        QTest::keyClick(capital, Qt::Key_Return);
    }
    // Presses "关闭"; whether the window is gone afterwards.
    bool pressClose()
    {
        w->closeButton->click();
        QApplication::processEvents();
        return !w->isVisible();
    }
};

TEST_F(CloseWithTypedBill, ATypedBillAsksAndNoKeepsItOnScreen)
{
    typePayee();
    prompter.answers.push_back(false);
    EXPECT_FALSE(pressClose());
    EXPECT_EQ(prompter.texts("ask"), QStringList{QString::fromUtf8(Question)});
    EXPECT_EQ(payee("收款人全称")->text(), "ABC Trading");

    prompter.answers.push_back(true);
    EXPECT_TRUE(pressClose());
}

TEST_F(CloseWithTypedBill, NothingToLoseClosesWithoutAQuestion)
{
    struct Case {
        const char *what;
        std::function<void(CloseWithTypedBill &)> before;
    };
    const Case cases[] = {
        {"nothing typed", [](CloseWithTypedBill &) {}},
        {"a new bill left blank", [](CloseWithTypedBill &t) { t.w->newBillButton->click(); }},
        {"a typed bill saved",
         [](CloseWithTypedBill &t) {
             t.typePayee();
             t.w->saveButton->click();
         }},
        {"a typed bill printed",
         [](CloseWithTypedBill &t) {
             t.w->command("自动设置打印机")->trigger(); // the template's own paper
             t.typePayee();
             t.w->printCurrentBill();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w->show();
        c.before(*this);
        EXPECT_TRUE(prompter.texts("ask").isEmpty()) << prompter.all().join('|').toStdString();
        prompter.shown.clear();
        EXPECT_TRUE(pressClose());
        EXPECT_TRUE(prompter.texts("ask").isEmpty()) << prompter.all().join('|').toStdString();
    }
}

} // namespace
