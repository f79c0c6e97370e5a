// Prints one bill of a template in an application folder to a PDF file, the
// way the main window's "打印" command prints it (the printer set up from the
// template, the values placed by the print engine), filled with the values
// given by item name. It checks a build of the program where the main window
// cannot be driven by hand: scripts/windows/test.sh runs the Windows build of
// it under Wine and reads the PDF back with pdftotext.
//
//   print_bill_pdf <application folder> <bank> <bill> <pdf file> <item name>=<value>...

#include "common/AppDir.h"
#include "common/Fonts.h"
#include "common/Prompter.h"
#include "print/BillContent.h"
#include "print/PdfFile.h"
#include "print/PrintCommands.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPrinter>

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// No one sits at the program: every window's text goes to the error stream,
// every question is answered "否", every chooser cancelled, and the printer
// is taken as the template's set-up left it.
class UnattendedPrompter : public Prompter {
public:
    void notice(const QString &text) override { say(text); }
    bool ask(const QString &text) override
    {
        say(text + QStringLiteral(" — 否"));
        return false;
    }
    void message(const QString &text) override { say(text); }
    void error(const QString &text) override { say(text); }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &) override { return std::nullopt; }
    bool setupPrinter(QPrinter &) override { return true; }
    int exec(QDialog &) override { return 0; }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 5) {
        say(QStringLiteral("usage: print_bill_pdf <application folder> <bank> <bill> <pdf file> <item name>=<value>..."));
        return 2;
    }
    installSongFace();
    const AppDir appDir(args[1]);
    const QString recordPath = catalogue::templatePath(appDir, args[2], args[3], QStringLiteral(".dat"));
    TemplateRecord record;
    if (const auto error = loadTemplateRecord(recordPath, record)) {
        say(*error);
        return 1;
    }
    QHash<QString, QString> values;
    for (const QString &arg : args.mid(5)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            say(QStringLiteral("not <item name>=<value>: ") + arg);
            return 2;
        }
        values.insert(arg.left(eq), arg.mid(eq + 1));
    }
    BillContent bill = billContentFromRecord(record);
    QStringList names;
    for (ItemGroup g : AllItemGroups)
        for (BillItem &item : bill.items(g)) {
            names.append(item.name);
            if (!item.name.isEmpty() && values.contains(item.name))
                item.text = values.take(item.name);
        }
    if (!values.isEmpty()) {
        names.removeAll(QString());
        say(QStringLiteral("the template has no item %1; its items: %2")
                .arg(values.keys().join(QStringLiteral(", ")), names.join(QStringLiteral(", "))));
        return 2;
    }

    UnattendedPrompter prompter;
    bool printed = false;
    const auto failure = pdffile::printWhole(args[4], [&](QPrinter &pdf) {
        printed = printCurrentBill(pdf, record, record.leftMargin(), record.topMargin(), bill, prompter, {});
    });
    if (failure) {
        say(*failure);
        return 1;
    }
    return printed ? 0 : 1;
}
