#include "print/PrintCommands.h"

#include "common/Prompter.h"
#include "print/PrintEngine.h"
#include "print/PrinterSetup.h"

bool printCurrentBill(QPrinter &printer, DanJuCanShu &record, int spinLeft, int spinTop, const BillContent &bill,
                      Prompter &prompter, const std::function<void()> &writeBack)
{
    record.set_Left_Margin(spinLeft);
    record.set_Top_Margin(spinTop);
    if (record.Auto_SetPrinter())
        setPrinter2(printer, record);
    else if (!prompter.setupPrinter(printer))
        return false;
    Printzipiao(printer, bill, record.Left_Margin(), record.Top_Margin());
    if (writeBack)
        writeBack();
    return true;
}

bool printAllRecords(QPrinter &printer, DanJuCanShu &record, int spinLeft, int spinTop, Prompter &prompter,
                     int count, const std::function<BillContent(int)> &billAt,
                     const std::function<void()> &writeBack)
{
    record.set_Left_Margin(spinLeft);
    record.set_Top_Margin(spinTop);
    if (record.Auto_SetPrinter())
        setPrinter1(printer, record);
    else if (!prompter.setupPrinter(printer))
        return false;
    printAll(printer, count, billAt, record.Left_Margin(), record.Top_Margin());
    if (writeBack)
        writeBack();
    return true;
}
