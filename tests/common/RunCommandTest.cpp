/*
 * Tests runCommand and guarded, which run a command and turn whatever it throws into at most one
 * error report through a prompter. runCommand returns whether the command finished. guarded wraps
 * a handler into a slot that passes on the signal's arguments. ScriptedPrompter records each
 * report shown, so the tests compare its texts and its count.
 */
#include "common/CommandError.h"
#include "common/RunCommand.h"
#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// What the guard says for each kind of failure: nothing leaves it.
TEST(RunCommand, EveryFailureEndsTheCommandWithOneReportOrNone)
{
    // errors lists the report texts expected for one kind of exception; an empty list means the
    // failure is silent.
    struct Case {
        const char *name;
        std::function<void()> fails;
        QStringList errors; // the standard error reports shown
    };
    // CommandError shows its own text and CommandAbandoned shows nothing. A std exception gets
    // fixed Chinese wording with what() appended, and bad_alloc gets its own fixed text. A thrown
    // value that is not an exception gets a generic internal-error report.
    const Case cases[] = {
        {"a command's own error", [] { throw CommandError(QStringLiteral("数据库没有连接。")); },
         {QStringLiteral("数据库没有连接。")}},
        {"an abandoned command says nothing", [] { throw CommandAbandoned(); }, {}},
        {"memory ran out", [] { throw std::bad_alloc(); }, {QStringLiteral("内存不足，操作未能完成。")}},
        {"a library's exception", [] { throw std::out_of_range("index 7"); },
         {QStringLiteral("操作未能完成：index 7")}},
        {"anything else", [] { throw 42; }, {QStringLiteral("操作未能完成：程序内部错误。")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        bool ranOn = false;
        EXPECT_FALSE(runCommand(prompter, [&] {
            c.fails();
            ranOn = true;
        }));
        // The command stops at the throw, so the line after it never runs.
        EXPECT_FALSE(ranOn);
        EXPECT_EQ(prompter.texts("error"), c.errors);
        // The total count checks that nothing besides the error reports was shown.
        EXPECT_EQ(prompter.shown.size(), size_t(c.errors.size()));
    }
    ScriptedPrompter prompter;
    // A command that returns normally gives true and shows nothing.
    EXPECT_TRUE(runCommand(prompter, [] {}));
    EXPECT_TRUE(prompter.shown.empty());
}

// A guarded slot takes the arguments of the signal it is connected to, as
// many as its handler wants, and keeps a failure inside.
TEST(RunCommand, AGuardedSlotTakesTheSignalsArguments)
{
    ScriptedPrompter prompter;
    QSpinBox spin;
    QPushButton button;
    int seen = -1;
    int clicks = 0;
    // This handler takes the spin box's int. The button's handler takes nothing, although clicked
    // carries a bool, so guarded must drop arguments its handler does not want.
    QObject::connect(&spin, &QSpinBox::valueChanged, &spin, guarded(prompter, [&](int v) {
        seen = v;
        if (v == 5)
            throw CommandError(QStringLiteral("五"));
    }));
    QObject::connect(&button, &QPushButton::clicked, &button, guarded(prompter, [&] { ++clicks; }));
    spin.setValue(3);
    EXPECT_EQ(seen, 3);
    // The throw at 5 is caught inside the slot, after the value was already recorded.
    spin.setValue(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(prompter.texts("error"), QStringList{QStringLiteral("五")});
    // After one slot failed, the other connection still runs.
    button.click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
