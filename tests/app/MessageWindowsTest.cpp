/*
 * Checks how the notice, question, splash and feature-tips windows look and answer. buttonTexts
 * lists a dialog's push-button captions in findChildren order.
 */
#include "app/HelpWindows.h"
#include "app/MessageWindows.h"
#include "support/TestAppDir.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(const QDialog &d)
{
    QStringList texts;
    for (const QPushButton *b : d.findChildren<QPushButton *>())
        texts << b->text();
    return texts;
}

TEST(MessageWindows, NoticeAndQuestionLookAndAnswer)
{
    NoticeWindow notice(QStringLiteral("未选择票据！"));
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("软件提示"));
    EXPECT_EQ(buttonTexts(notice), QStringList{"确定"});
    auto *text = notice.findChild<QLabel *>("message");
    EXPECT_EQ(text->text(), QStringLiteral("未选择票据！"));
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(text->font().pixelSize(), 16);

    struct Case { const char *button; int result; };
    // Each case clicks one button from a zero-delay timer, which fires only once exec has started
    // its event loop, so exec returns that button's result.
    for (const Case &c : {Case{"yesButton", QDialog::Accepted}, Case{"noButton", QDialog::Rejected}}) {
        QuestionWindow question(QStringLiteral("删除当前数据记录?"));
        EXPECT_EQ(question.windowTitle(), QStringLiteral("提示窗口"));
        EXPECT_EQ(buttonTexts(question), (QStringList{"是", "否"}));
        QTimer::singleShot(0, &question, [&] { question.findChild<QPushButton *>(c.button)->click(); });
        EXPECT_EQ(question.exec(), c.result) << c.button;
    }
    // Closing it any other way answers "否".
    QuestionWindow closed(QStringLiteral("?"));
    // Closing without a button must give Rejected, the same as 否.
    QTimer::singleShot(0, &closed, [&] { closed.close(); });
    EXPECT_EQ(closed.exec(), QDialog::Rejected);
}

TEST(HelpWindows, SplashClosesItselfAndTipsCanBeTurnedOff)
{
    SplashScreen splash;
    EXPECT_EQ(splash.exec(), QDialog::Accepted); // returns by its own timer

    TestAppDir dir;
    FeatureTipsWindow tips(dir.appDir());
    // The test app directory ships five tips.
    EXPECT_EQ(FeatureTipsWindow::loadTips(dir.appDir()).size(), 5);
    // Unchecking the box writes ts/start.txt at once, before the window closes, which the next
    // lines read back.
    tips.findChild<QCheckBox *>("showAtStartBox")->setChecked(false);
    QFile start(dir.path("ts/start.txt"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    EXPECT_EQ(start.readAll(), QByteArray("1\r\n"));
}

} // namespace
