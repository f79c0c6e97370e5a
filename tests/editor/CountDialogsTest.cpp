#include "editor/CountDialogs.h"

#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/DanJuCanShu.h"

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
        first->stepDown(); // already 0: stays, writes nothing
        second->stepUp();
        return int(QDialog::Accepted);
    });
    showMimaCountDialog(prompter, 0, 30, [&](int v) { mima1 = v; }, [&](int v) { mima2 = v; });
    EXPECT_EQ(mima1, -1);
    EXPECT_EQ(mima2, -1); // 30 is the most a group can be given
    prompter.dialogs.push_back([&](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("Mima1_Count")->stepUp();
        dialog.findChild<QSpinBox *>("Mima2_Count")->stepDown();
        return int(QDialog::Accepted);
    });
    showMimaCountDialog(prompter, 6, 8, [&](int v) { mima1 = v; }, [&](int v) { mima2 = v; });
    EXPECT_EQ(mima1, 7);
    EXPECT_EQ(mima2, 7);
}

// The most boxes a dialog gives are the most the template record holds: saved
// and loaded again, the count is the same and nothing is reported damaged.
TEST(CountDialogs, TheLargestCountsFitTheTemplateRecord)
{
    TestAppDir dir(false);
    const QString path = dir.path("danju/t.dat");
    DanJuCanShu record;
    Init_DanJu(record);
    ScriptedPrompter prompter;
    auto toMaximum = [&](const char *name) {
        prompter.dialogs.push_back([name](QDialog &dialog) {
            auto *spin = dialog.findChild<QSpinBox *>(name);
            EXPECT_TRUE(spin) << name;
            if (spin)
                spin->setValue(spin->maximum() + 1); // as far as it goes
            return int(QDialog::Accepted);
        });
    };
    toMaximum("XiaoXie1_Count");
    showXiaoXieCountDialog(prompter, 3, [&](int n) { record.set_XiaoXie1_Count(n); });
    toMaximum("Mima1_Count");
    showMimaCountDialog(prompter, 3, 3, [&](int n) { record.set_Mima1_Count(n); }, [](int) {});
    toMaximum("Mima2_Count");
    showMimaCountDialog(prompter, 3, 3, [](int) {}, [&](int n) { record.set_Mima2_Count(n); });
    EXPECT_EQ(record.XiaoXie1_Count(), DanJuCanShu::ItemCapacity);
    EXPECT_EQ(record.Mima1_Count(), DanJuCanShu::MimaCapacity);
    EXPECT_EQ(record.Mima2_Count(), DanJuCanShu::MimaCapacity);

    ASSERT_FALSE(Save_DanJu_CanShu(path, record));
    DanJuCanShu loaded;
    ASSERT_FALSE(Read_Danju_CanShu(path, loaded));
    EXPECT_FALSE(loaded.outOfRangeNote()) << loaded.outOfRangeNote().value_or(QString()).toStdString();
    EXPECT_EQ(loaded.XiaoXie1_Count(), DanJuCanShu::ItemCapacity);
    EXPECT_EQ(loaded.Mima1_Count(), DanJuCanShu::MimaCapacity);
    EXPECT_EQ(loaded.Mima2_Count(), DanJuCanShu::MimaCapacity);
}
