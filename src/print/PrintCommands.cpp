/*
 * Runs the three print commands. Each copies the typed margins into the record and sets the
 * printer up through setUpPrinter, builds the printer's draw list, asks about values that would
 * fall off the page, and prints; writeBack and printed run only after that. setUpPrinter receives
 * the automatic set-up as a function pointer: setPrinterForOneBill for the current bill,
 * setUpTemplatePaper for printing all records and for the calibration page. printAllRecords checks
 * every bill before printing any of them.
 */
#include "print/PrintCommands.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "print/CalibrationPage.h"
#include "print/PrintEngine.h"
#include "print/PrinterSetup.h"

#include <QStringList>

// Names are joined with the enumeration comma, so the names A and B appear as "A、B" at the head of
// the question.
QString offPageQuestion(const QStringList &names)
{
    return QStringLiteral("%1不在纸张范围内，打印不出来。继续打印吗？").arg(names.join(QStringLiteral("、")));
}

namespace {

// The margins from the spin boxes, then the printer set-up; false when the
// operator cancelled the printer dialog.
bool setUpPrinter(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, Prompter &prompter,
                  void (*automatic)(QPrinter &, const TemplateRecord &))
{
    // The record is changed even when the dialog is later cancelled, and every later draw list
    // reads its margins back from the record.
    record.setLeftMargin(leftOffset);
    record.setTopMargin(topOffset);
    if (record.autoSetPrinter()) {
        automatic(printer, record);
        return true;
    }
    // The dialog opens on the paper the automatic set-up would choose, so
    // accepting it prints the whole bill. A printer that refuses that paper
    // leaves the choice to the operator in the dialog.
    try {
        automatic(printer, record);
    } catch (const CommandError &) {
    }
    return prompter.setupPrinter(printer);
}

bool mayPrintOffPage(const QStringList &offPage, Prompter &prompter)
{
    // An empty list asks nothing and allows printing; otherwise the operator's answer decides.
    return offPage.isEmpty() || prompter.ask(offPageQuestion(offPage));
}

} // namespace

bool printCurrentBill(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, const BillContent &bill,
                      Prompter &prompter, const std::function<void()> &writeBack,
                      const std::function<void(const DrawList &)> &printed)
{
    if (!setUpPrinter(printer, record, leftOffset, topOffset, prompter, setPrinterForOneBill))
        return false;
    // The same list is checked, printed and handed to printed, so the callback sees exactly what
    // was sent to the printer.
    const DrawList list = printerDrawList(printer, bill, record.leftMargin(), record.topMargin());
    if (!mayPrintOffPage(offPageItems(printer, list, bill), prompter))
        return false;
    printDrawList(printer, list);
    // writeBack runs only after printDrawList has returned, so a printer error throws past it.
    if (writeBack)
        writeBack();
    if (printed)
        printed(list);
    return true;
}

bool printAllRecords(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, Prompter &prompter,
                     int count, const std::function<BillContent(int)> &billAt,
                     const std::function<void()> &writeBack,
                     const std::function<void(int, const DrawList &)> &printed)
{
    if (!setUpPrinter(printer, record, leftOffset, topOffset, prompter, setUpTemplatePaper))
        return false;
    QStringList offPage;
    // Each bill is built here for the check and again inside printAll, so billAt is called twice
    // per record.
    for (int i = 0; i < count; ++i) {
        const BillContent bill = billAt(i);
        const DrawList list = printerDrawList(printer, bill, record.leftMargin(), record.topMargin());
        for (const QString &name : offPageItems(printer, list, bill))
            if (!offPage.contains(name))
                offPage << name;
    }
    if (!mayPrintOffPage(offPage, prompter))
        return false;
    // A throw from a later bill leaves the earlier bills printed and writeBack not run.
    printAll(printer, count, billAt, record.leftMargin(), record.topMargin(), printed);
    if (writeBack)
        writeBack();
    return true;
}

bool printCalibration(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, const BillContent &bill,
                      Prompter &prompter)
{
    if (!setUpPrinter(printer, record, leftOffset, topOffset, prompter, setUpTemplatePaper))
        return false;
    // The calibration page gets no off-page check and no writeBack.
    printCalibrationPage(printer, bill, record.leftMargin(), record.topMargin());
    return true;
}
