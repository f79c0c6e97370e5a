#include "templates/ShippedTemplate.h"

#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shipped(const TestAppDir &dir, const QString &bill, const char *suffix)
{
    return catalogue::templatePath(dir.appDir(), catalogue::ShippedBank, bill, suffix);
}

QString own(const TestAppDir &dir, const QString &bank, const QString &bill, const char *suffix)
{
    return catalogue::templatePath(dir.appDir(), bank, bill, suffix);
}

// The files in a bank's folder, temporary ones included.
QStringList folderFiles(const TestAppDir &dir, const QString &bank)
{
    return QDir(catalogue::bankFolder(dir.appDir(), bank)).entryList(QDir::Files | QDir::System, QDir::Name);
}

} // namespace

TEST(ShippedTemplate, EachBillTypeStartsFromTheShippedOneOfItsKind)
{
    const struct {
        const char *bill, *from;
    } cases[] = {
        {"转账支票", "转账支票"},       {"现金支票", "现金支票"}, {"无存根支票", "无存根支票"},
        {"背书", "背书"},               {"无存根转账支票", "转账支票"}, {"支票广东", "转账支票"},
        {"支票", "转账支票"},           {"新单据", "转账支票"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(catalogue::shippedBillFor(c.bill), c.from) << c.bill;
}

// Every bill type of the catalogue outside the shipped bank opens, after the
// copy, with the items and the picture of the shipped template it names.
TEST(ShippedTemplate, EveryBillTypeOfTheCatalogueGetsAWholeTemplate)
{
    TestAppDir dir;
    int copied = 0;
    for (const catalogue::Bank &bank : catalogue::fixedTree()) {
        if (bank.name == catalogue::ShippedBank)
            continue;
        for (const QString &bill : bank.bills) {
            SCOPED_TRACE((bank.name + "/" + bill).toStdString());
            ASSERT_FALSE(catalogue::hasOwnTemplate(dir.appDir(), bank.name, bill));
            ASSERT_EQ(catalogue::copyShippedTemplate(dir.appDir(), bank.name, bill), std::nullopt);
            EXPECT_TRUE(catalogue::hasOwnTemplate(dir.appDir(), bank.name, bill));
            const QString from = catalogue::shippedBillFor(bill);
            EXPECT_EQ(bytesOf(own(dir, bank.name, bill, ".dat")), bytesOf(shipped(dir, from, ".dat")));
            EXPECT_EQ(bytesOf(own(dir, bank.name, bill, ".jpg")), bytesOf(shipped(dir, from, ".jpg")));
            TemplateRecord rec;
            ASSERT_EQ(loadTemplateRecord(own(dir, bank.name, bill, ".dat"), rec), std::nullopt);
            EXPECT_GT(rec.payeeCount() + rec.remitterCount(), 0);
            ++copied;
        }
        EXPECT_EQ(folderFiles(dir, bank.name).size(), 2 * bank.bills.size()) << folderFiles(dir, bank.name).join(' ').toStdString();
    }
    EXPECT_EQ(copied, catalogue::nodeCount() - catalogue::fixedTree().size() - 4);
    // Made as any new file is, readable by whom the umask lets, not private
    // like a temporary file.
    dir.write("danju/中国银行/made", "");
    for (const char *suffix : {".dat", ".jpg"})
        EXPECT_EQ(QFileInfo(own(dir, "中国银行", "转账支票", suffix)).permissions(),
                  QFileInfo(dir.path("danju/中国银行/made")).permissions());
}

// What is there already is never replaced, and a refused or failed copy
// leaves nothing of its own behind.
TEST(ShippedTemplate, CopyNeverReplacesAFileAndLeavesNothingWhenRefused)
{
    const QString bank = "中国银行", bill = "现金支票";
    struct Case {
        const char *what;
        std::function<void(const TestAppDir &)> before;
        bool copies;
        // expected afterwards; "shipped" for the shipped file's bytes, "as before"
        // for what was in the place before the copy
        QByteArray record, picture;
    };
    const Case cases[] = {
        {"an own record refuses the copy",
         [&](const TestAppDir &d) { d.write("danju/中国银行/现金支票.dat", "own record"); }, false, "own record", ""},
        {"an own picture is kept, the record copied",
         [&](const TestAppDir &d) { d.write("danju/中国银行/现金支票.jpg", "own picture"); }, true, "shipped",
         "own picture"},
        // A name taken by a link to nowhere looks free but is not: the record
        // is refused and the picture written for it taken back. (On Windows the
        // link is a shortcut file, which is kept as any file is.)
        {"a dangling link in the record's place",
         [&](const TestAppDir &d) {
             QDir().mkpath(d.path("danju/中国银行"));
             QFile::link(d.path("nowhere.dat"), d.path("danju/中国银行/现金支票.dat"));
         },
         false, "as before", ""},
        {"a short shipped record is no template",
         [&](const TestAppDir &d) { d.write("danju/新版支票/现金支票.dat", QByteArray(100, '\0')); }, false, "", ""},
        {"no shipped record",
         [&](const TestAppDir &d) { d.remove("danju/新版支票/现金支票.dat"); }, false, "", ""},
        {"no shipped picture: the record alone",
         [&](const TestAppDir &d) { d.remove("danju/新版支票/现金支票.jpg"); }, true, "shipped", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestAppDir dir;
        const QByteArray shippedRecord = bytesOf(shipped(dir, bill, ".dat"));
        const QByteArray shippedPicture = bytesOf(shipped(dir, bill, ".jpg"));
        c.before(dir);
        const QByteArray recordBefore = bytesOf(own(dir, bank, bill, ".dat"));
        const auto error = catalogue::copyShippedTemplate(dir.appDir(), bank, bill);
        EXPECT_EQ(!error, c.copies) << error.value_or("").toStdString();
        EXPECT_EQ(bytesOf(own(dir, bank, bill, ".dat")), c.record == "shipped"     ? shippedRecord
                                                        : c.record == "as before" ? recordBefore
                                                                                  : c.record);
        EXPECT_EQ(bytesOf(own(dir, bank, bill, ".jpg")), c.picture);
        // No temporary file is left beside them, and the shipped files are as they were.
        for (const QString &name : folderFiles(dir, bank))
            EXPECT_TRUE(name == bill + ".dat" || name == bill + ".jpg") << name.toStdString();
        if (QFile::exists(shipped(dir, bill, ".jpg"))) {
            EXPECT_EQ(bytesOf(shipped(dir, bill, ".jpg")), shippedPicture);
        }
    }
}

TEST(ShippedTemplate, TheOperatorIsToldAndNothingIsCopiedWithoutYes)
{
    struct Case {
        const char *bank, *bill;
        std::deque<bool> answers;
        bool copied;
        QStringList asked, messages;
    };
    const QString question = "中国建设银行的“无存根转账支票”还没有自己的票据模板，打开后没有打印项目。\n"
                             "是否以新版支票的“转账支票”模板为起点？它的票据参数和图片将复制到 danju/中国建设银行/，"
                             "再按这张票据调整位置并“保存”，即成为它自己的模板。";
    const Case cases[] = {
        {"中国建设银行", "无存根转账支票", {true}, true, {question}, {}},
        {"中国建设银行", "无存根转账支票", {false}, false, {question}, {}},
        {"新版支票", "转账支票", {true}, false, {}, {}}, // a template of its own: nothing asked
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bank) + "/" + c.bill + (c.answers.front() ? " yes" : " no"));
        TestAppDir dir;
        ScriptedPrompter prompter;
        prompter.answers = c.answers;
        EXPECT_EQ(catalogue::offerShippedTemplate(prompter, dir.appDir(), c.bank, c.bill), c.copied);
        EXPECT_EQ(prompter.texts("ask"), c.asked);
        EXPECT_EQ(prompter.texts("message"), c.messages);
        if (QString(c.bank) != catalogue::ShippedBank) {
            EXPECT_EQ(QDir(catalogue::bankFolder(dir.appDir(), c.bank)).exists(), c.copied);
        }
    }

    // Without the shipped template there is nothing to offer, which is said.
    TestAppDir dir;
    dir.remove("danju/新版支票/转账支票.dat");
    for (const char *bank : {"中国建设银行", "新版支票"}) {
        ScriptedPrompter prompter;
        EXPECT_FALSE(catalogue::offerShippedTemplate(prompter, dir.appDir(), bank, "转账支票"));
        EXPECT_TRUE(prompter.texts("ask").isEmpty());
        ASSERT_EQ(prompter.texts("message").size(), 1) << bank;
        EXPECT_TRUE(prompter.texts("message")[0].contains("danju/新版支票/转账支票.dat"));
    }
}
