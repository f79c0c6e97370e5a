#include "editor/DateTablesDialog.h"

#include "common/Gbk.h"
#include "render/DateRender.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

void click(QDialog &dialog, const char *text)
{
    for (auto *b : dialog.findChildren<QPushButton *>())
        if (b->text() == u(text))
            b->click();
}

void choose(DateTablesDialog &dialog, int row)
{
    dialog.kinds()->setCurrentRow(row);
    emit dialog.kinds()->itemClicked(dialog.kinds()->item(row));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        dialog.text()->setPlainText(u("一\n二\n三\n四\n五\n六\n七\n八\n九\n十\n十一\n十二\n"));
        click(dialog, "保存");
        click(dialog, "返回");
        return dialog.result();
    });
    showDateTablesDialog(prompter, dir.appDir(), tables);
    EXPECT_TRUE(prompter.texts("error").isEmpty());
    EXPECT_EQ(bytesOf(dir.path("set/month.list")),
              gbk::encode(u("一\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七\r\n八\r\n九\r\n十\r\n十一\r\n十二\r\n")));
    EXPECT_EQ(tables.month.value(11), u("十二"));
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
    EXPECT_EQ(tables.year, render::CapitalDateTables::builtIn().year);
    EXPECT_EQ(tables.day.value(9), u("零壹拾"));
}
