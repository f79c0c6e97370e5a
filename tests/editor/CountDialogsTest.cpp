/*
 * Drives the digit-box and password-box count dialogs through a scripted prompter. Each queued
 * lambda receives the dialog when it is shown, works its spin boxes by object name and returns the
 * dialog result. The tests check titles, form labels and start values, and that a callback runs on
 * every value change rather than on closing. They also check that the largest values the spin
 * boxes allow survive a save and load of a template record.
 */
#include "editor/CountDialogs.h"

#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/TemplateRecord.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Finds the label that the form layout pairs with the spin box. With no form or no label it
// returns an empty string, so the comparison fails instead of dereferencing null.
QString labelOf(QDialog &dialog, QSpinBox *spin)
{
    auto *form = dialog.findChild<QFormLayout *>();
    auto *label = form ? qobject_cast<QLabel *>(form->labelForField(spin)) : nullptr;
    return label ? label->text() : QString();
}

// Clicks every push button captioned 返回. The first test expects that click to accept the dialog.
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
    // The lambda takes the user's part, and its return value becomes the dialog's result.
    prompter.dialogs.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u("小写金额显示位数"));
        auto *spin = dialog.findChild<QSpinBox *>("digitBoxes1Count");
        EXPECT_TRUE(spin);
        if (!spin)
            return int(QDialog::Rejected);
        EXPECT_EQ(labelOf(dialog, spin), u("小写金额位数"));
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->value(), 12);
        // Three arrow steps from 12 give 13, 14 and 13, and the callback receives each of them in
        // that order.
        spin->stepUp();
        spin->stepUp();
        spin->stepDown();
        clickBack(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    });
    showDigitBoxCountDialog(prompter, 12, [&](int v) { written.push_back(v); });
    EXPECT_EQ(written, (std::vector<int>{13, 14, 13}));
    // The prompter records, by name, which dialog it was asked to show.
    EXPECT_EQ(prompter.texts("dialog"), QStringList{"DigitBoxCountDialog"});
}

TEST(CountDialogs, PasswordCountsEachWriteTheirOwn)
{
    ScriptedPrompter prompter;
    int passwordBoxes1 = -1, passwordBoxes2 = -1;
    prompter.dialogs.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u("密码位数定义"));
        auto *first = dialog.findChild<QSpinBox *>("passwordBoxes1Count");
        auto *second = dialog.findChild<QSpinBox *>("passwordBoxes2Count");
        EXPECT_TRUE(first && second);
        if (!first || !second)
            return int(QDialog::Rejected);
        EXPECT_EQ(labelOf(dialog, first), u("第一行密码位数"));
        EXPECT_EQ(labelOf(dialog, second), u("第二行密码位数"));
        first->stepDown(); // already 0: stays, writes nothing
        second->stepUp();
        return int(QDialog::Accepted);
    });
    // Neither callback runs, because the first spin box is already at its minimum and the second
    // starts at its maximum.
    showPasswordBoxCountDialog(prompter, 0, 30, [&](int v) { passwordBoxes1 = v; }, [&](int v) { passwordBoxes2 = v; });
    EXPECT_EQ(passwordBoxes1, -1);
    EXPECT_EQ(passwordBoxes2, -1); // 30 is the most a group can be given
    prompter.dialogs.push_back([&](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("passwordBoxes1Count")->stepUp();
        dialog.findChild<QSpinBox *>("passwordBoxes2Count")->stepDown();
        return int(QDialog::Accepted);
    });
    // Starting from 6 and 8, one step each way writes 7 to both callbacks.
    showPasswordBoxCountDialog(prompter, 6, 8, [&](int v) { passwordBoxes1 = v; }, [&](int v) { passwordBoxes2 = v; });
    EXPECT_EQ(passwordBoxes1, 7);
    EXPECT_EQ(passwordBoxes2, 7);
}

// The most boxes a dialog gives are the most the template record holds: saved
// and loaded again, the count is the same and nothing is reported damaged.
TEST(CountDialogs, TheLargestCountsFitTheTemplateRecord)
{
    TestAppDir dir(false);
    const QString path = dir.path("danju/t.dat");
    TemplateRecord record;
    // The counts start cleared, so the record holds only what the dialogs write.
    clearItemCounts(record);
    ScriptedPrompter prompter;
    // Queues a script that asks for one past the maximum. The spin box clamps this to its maximum,
    // and that value is what the callback receives.
    auto toMaximum = [&](const char *name) {
        prompter.dialogs.push_back([name](QDialog &dialog) {
            auto *spin = dialog.findChild<QSpinBox *>(name);
            EXPECT_TRUE(spin) << name;
            if (spin)
                spin->setValue(spin->maximum() + 1); // as far as it goes
            return int(QDialog::Accepted);
        });
    };
    toMaximum("digitBoxes1Count");
    showDigitBoxCountDialog(prompter, 3, [&](int n) { record.setDigitBoxes1Count(n); });
    toMaximum("passwordBoxes1Count");
    // Each password dialog's other callback does nothing, so each call writes one group only.
    showPasswordBoxCountDialog(prompter, 3, 3, [&](int n) { record.setPasswordBoxes1Count(n); }, [](int) {});
    toMaximum("passwordBoxes2Count");
    showPasswordBoxCountDialog(prompter, 3, 3, [](int) {}, [&](int n) { record.setPasswordBoxes2Count(n); });
    EXPECT_EQ(record.digitBoxes1Count(), TemplateRecord::ItemCapacity);
    EXPECT_EQ(record.passwordBoxes1Count(), TemplateRecord::PasswordBoxCapacity);
    EXPECT_EQ(record.passwordBoxes2Count(), TemplateRecord::PasswordBoxCapacity);

    // A false result from save and load counts as success here, and the loaded record must carry
    // no out-of-range note.
    ASSERT_FALSE(saveTemplateRecord(path, record));
    TemplateRecord loaded;
    ASSERT_FALSE(loadTemplateRecord(path, loaded));
    EXPECT_FALSE(loaded.outOfRangeNote()) << loaded.outOfRangeNote().value_or(QString()).toStdString();
    EXPECT_EQ(loaded.digitBoxes1Count(), TemplateRecord::ItemCapacity);
    EXPECT_EQ(loaded.passwordBoxes1Count(), TemplateRecord::PasswordBoxCapacity);
    EXPECT_EQ(loaded.passwordBoxes2Count(), TemplateRecord::PasswordBoxCapacity);
}
