#include "editor/CountDialogs.h"

#include "support/ScriptedPrompter.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

QString labelOf(QDialog &dialog, QSpinBox *spin)
{
    auto *form = dialog.findChild<QFormLayout *>();
    auto *label = form ? qobject_cast<QLabel *>(form->labelForField(spin)) : nullptr;
    return label ? label->text() : QString();
}

void clickBack(QDialog &dialog)
{
    for (auto *b : dialog.findChildren<QPushButton *>())
        if (b->text() == u("返回"))
            b->click();
}

} // namespace

TEST(CountDialogs, EveryArrowClickWritesTheCount)
{
    ScriptedPrompter prompter;
    std::vector<int> written;
    prompter.dialogs.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u("小写金额显示位数"));
        auto *spin = dialog.findChild<QSpinBox *>("XiaoXie1_Count");
        EXPECT_TRUE(spin);
        if (!spin)
            return int(QDialog::Rejected);
        EXPECT_EQ(labelOf(dialog, spin), u("小写金额位数"));
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 100);
        EXPECT_EQ(spin->value(), 12);
        spin->stepUp();
        spin->stepUp();
        spin->stepDown();
        clickBack(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    });
    showXiaoXieCountDialog(prompter, 12, [&](int v) { written.push_back(v); });
    EXPECT_EQ(written, (std::vector<int>{13, 14, 13}));
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"XiaoXieCountDialog"});
}

TEST(CountDialogs, PasswordCountsEachWriteTheirOwn)
{
    ScriptedPrompter prompter;
    int mima1 = -1, mima2 = -1;
    prompter.dialogs.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u("密码位数定义"));
        auto *first = dialog.findChild<QSpinBox *>("Mima1_Count");
        auto *second = dialog.findChild<QSpinBox *>("Mima2_Count");
        EXPECT_TRUE(first && second);
        if (!first || !second)
            return int(QDialog::Rejected);
        EXPECT_EQ(labelOf(dialog, first), u("第一行密码位数"));
        EXPECT_EQ(labelOf(dialog, second), u("第二行密码位数"));
        EXPECT_EQ(second->maximum(), 100);
        first->stepDown(); // already 0: stays, writes nothing
        second->stepUp();
        return int(QDialog::Accepted);
    });
    showMimaCountDialog(prompter, 0, 100, [&](int v) { mima1 = v; }, [&](int v) { mima2 = v; });
    EXPECT_EQ(mima1, -1);
    EXPECT_EQ(mima2, -1); // 100 is the most a group can be given
    prompter.dialogs.push_back([&](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("Mima1_Count")->stepUp();
        dialog.findChild<QSpinBox *>("Mima2_Count")->stepDown();
        return int(QDialog::Accepted);
    });
    showMimaCountDialog(prompter, 6, 8, [&](int v) { mima1 = v; }, [&](int v) { mima2 = v; });
    EXPECT_EQ(mima1, 7);
    EXPECT_EQ(mima2, 7);
}
