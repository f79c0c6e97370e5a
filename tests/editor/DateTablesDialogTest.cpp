/*
 * Tests the dialog that edits the year, month and day tables for capital date text; each table is
 * a GBK file of CR LF lines under set/. Some tests script the dialog through the prompter and
 * choose rows by setting them directly. Others show it on screen and reach rows by real mouse
 * clicks and by keys such as arrows, Home, End and Shift+Tab. The tests compare the three files
 * with their earlier bytes. They also check that the tables passed in are reloaded from disk once
 * the dialog closes, and that the built-in year table is used when its file is missing.
 */
#include "editor/DateTablesDialog.h"

#include "common/Gbk.h"
#include "render/DateRender.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

void click(QDialog &dialog, const char *text)
{
    for (auto *b : dialog.findChildren<QPushButton *>())
        if (b->text() == u(text))
            b->click();
}

// Sets the row and emits itemClicked by hand, with no input events, so the dialog need not be on
// screen.
void choose(DateTablesDialog &dialog, int row)
{
    dialog.kinds()->setCurrentRow(row);
    emit dialog.kinds()->itemClicked(dialog.kinds()->item(row));
}

// A missing or unreadable file gives empty bytes, which then fail the comparison.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As the operator does it: the dialog on screen, real mouse and key events.
void show(DateTablesDialog &dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Clicks the centre of the row's rectangle in the list's viewport, where the list takes its mouse
// events.
void clickRow(DateTablesDialog &dialog, int row)
{
    QListWidget *list = dialog.kinds();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Finds the save button by its object name, not by its caption.
void pressSave(DateTablesDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>("saveButton"), Qt::LeftButton);
}

// Indexes 0, 1 and 2 match the list rows 年, 月 and 日, so a row number picks its file.
const QStringList tableFiles = {"set/year.list", "set/month.list", "set/day.list"};

// A table file's text, CR LF as written: readable when a test fails.
QString textOf(const TestAppDir &dir, int table) { return gbk::decode(bytesOf(dir.path(tableFiles[table]))); }

} // namespace

TEST(DateTablesDialog, EditsATableAndTheTablesAreReloadedAfterClosing)
{
    TestAppDir dir;
    ScriptedPrompter prompter;
    render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    prompter.dialogs.push_back([&](QDialog &d) {
        auto &dialog = static_cast<DateTablesDialog &>(d);
        EXPECT_EQ(dialog.windowTitle(), u("年月日定义"));
        EXPECT_EQ(dialog.kinds()->count(), 3);
        // Saving with nothing chosen writes nothing.
        dialog.text()->setPlainText("x");
        click(dialog, "保存");
        choose(dialog, 1);
        const QStringList shown = dialog.text()->toPlainText().split(u'\n');
        EXPECT_EQ(shown.size(), 12);
        EXPECT_EQ(shown.value(9), u("零壹拾"));
        // The trailing newline adds no empty thirteenth line: the file gets exactly twelve CR LF
        // lines.
        dialog.text()->setPlainText(u("一\n二\n三\n四\n五\n六\n七\n八\n九\n十\n十一\n十二\n"));
        click(dialog, "保存");
        click(dialog, "返回");
        return dialog.result();
    });
    // When it returns, tables holds what was reloaded from the three files.
    showDateTablesDialog(prompter, dir.appDir(), tables);
    EXPECT_TRUE(prompter.texts("error").isEmpty());
    EXPECT_EQ(bytesOf(dir.path("set/month.list")),
              gbk::encode(u("一\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七\r\n八\r\n九\r\n十\r\n十一\r\n十二\r\n")));
    EXPECT_EQ(tables.month.value(11), u("十二"));
    // Year and day were not edited, so they still match the shipped files.
    EXPECT_EQ(tables.year.size(), 98); // reloaded from the shipped file
    EXPECT_EQ(bytesOf(dir.path("set/day.list")).left(4), gbk::encode(u("零壹")));
}

TEST(DateTablesDialog, MissingFilesAreReported)
{
    TestAppDir dir;
    dir.remove("set/year.list");
    ScriptedPrompter prompter;
    render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    prompter.dialogs.push_back([&](QDialog &d) {
        auto &dialog = static_cast<DateTablesDialog &>(d);
        choose(dialog, 0);
        EXPECT_TRUE(dialog.text()->toPlainText().isEmpty());
        return int(QDialog::Accepted);
    });
    showDateTablesDialog(prompter, dir.appDir(), tables);
    const QStringList errors = prompter.texts("error");
    ASSERT_EQ(errors.size(), 2); // once when chosen, once when the tables reload
    EXPECT_TRUE(errors[0].contains("set/year.list"));
    // The year table falls back to the built-in one, while day still loads from its own file.
    EXPECT_EQ(tables.year, render::CapitalDateTables::builtIn().year);
    EXPECT_EQ(tables.day.value(9), u("零壹拾"));
}

namespace {

// The fault: 年 clicked, the down arrow to 月 and 保存 wrote the year lines
// into set/month.list, so January's capital month printed 贰零零贰.
TEST(DateTablesDialog, ArrowKeysToAnotherTableThenSaveKeepEveryTableItsOwn)
{
    TestAppDir dir;
    QString before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = textOf(dir, i);
    ScriptedPrompter prompter;
    render::CapitalDateTables tables = render::CapitalDateTables::builtIn();
    prompter.dialogs.push_back([&](QDialog &d) {
        auto &dialog = static_cast<DateTablesDialog &>(d);
        show(dialog);
        clickRow(dialog, 0);
        EXPECT_TRUE(dialog.text()->toPlainText().startsWith(u("贰零零贰\n")));
        // A real Down key makes 月 current without itemClicked, and the text must follow it.
        QTest::keyClick(dialog.kinds(), Qt::Key_Down);
        EXPECT_EQ(dialog.kinds()->currentRow(), 1);
        EXPECT_TRUE(dialog.text()->toPlainText().startsWith(u("零壹\n零贰\n")));
        // Saving the unedited month text must leave all three files as they were.
        pressSave(dialog);
        return int(QDialog::Accepted);
    });
    showDateTablesDialog(prompter, dir.appDir(), tables);
    // Only the dialog itself was shown, with no error or other message.
    EXPECT_EQ(prompter.shown.size(), 1u); // the dialog, nothing else
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textOf(dir, i), before[i]) << tableFiles[i].toStdString();
    EXPECT_EQ(tables.month.value(0), u("零壹"));
}

// However a row becomes current, the text is that row's table, and 保存
// writes an edit to that table's file alone.
TEST(DateTablesDialog, TheTextShownAndSavedIsTheCurrentRowsHoweverItBecameCurrent)
{
    struct Case {
        const char *how;
        std::function<void(DateTablesDialog &)> reach;
        int row;
    };
    const Case cases[] = {
        {"a click on 日", [](DateTablesDialog &d) { clickRow(d, 2); }, 2},
        {"a click on 日, the up arrow",
         [](DateTablesDialog &d) {
             clickRow(d, 2);
             QTest::keyClick(d.kinds(), Qt::Key_Up);
         },
         1},
        {"a click on 年, End",
         [](DateTablesDialog &d) {
             clickRow(d, 0);
             QTest::keyClick(d.kinds(), Qt::Key_End);
         },
         2},
        {"a click on 月, Home",
         [](DateTablesDialog &d) {
             clickRow(d, 1);
             QTest::keyClick(d.kinds(), Qt::Key_Home);
         },
         0},
        {"Shift+Tab from the text into the list",
         [](DateTablesDialog &d) {
             // With no row chosen yet, Shift+Tab moves focus into the list, and the case expects
             // row 0 to become current.
             d.text()->setFocus();
             QTest::keyClick(d.text(), Qt::Key_Backtab, Qt::ShiftModifier);
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets fresh files and a dialog built directly, shown without a modal loop so
        // the events can be sent.
        TestAppDir dir;
        QString before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = textOf(dir, i);
        ScriptedPrompter prompter;
        DateTablesDialog dialog(dir.appDir(), prompter);
        show(dialog);
        c.reach(dialog);
        ASSERT_EQ(dialog.kinds()->currentRow(), c.row);
        // Joining the lines with CR LF and adding one at the end must give the file's text
        // exactly, so the shown text is the whole table of the current row.
        EXPECT_EQ(dialog.text()->toPlainText().replace(u("\n"), u("\r\n")) + u("\r\n"), before[c.row]);
        dialog.text()->moveCursor(QTextCursor::Start);
        // Typing X at the start makes a real edit, and after 保存 only the current row's file may
        // gain it.
        QTest::keyClicks(dialog.text(), "X");
        pressSave(dialog);
        EXPECT_TRUE(prompter.shown.empty());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(textOf(dir, i), i == c.row ? "X" + before[i] : before[i])
                << tableFiles[i].toStdString();
    }
}

} // namespace
