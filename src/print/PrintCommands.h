#pragma once
#include "print/BillContent.h"
#include "print/DrawList.h"
#include "templates/TemplateRecord.h"

#include <QStringList>

#include <functional>

class Prompter;
class QPrinter;

// The print commands of the main window. Both copy the margins from the main
// window's spin boxes (leftOffsetBox, topOffsetBox) into the record first, then set
// the printer up: automatically when autoSetPrinter is on, otherwise through
// the printer set-up dialog, opened on the paper the automatic set-up would
// choose; its cancelling ends the command with nothing printed and nothing
// written (false is returned).
//
// Before anything is printed, every value's place is compared with the
// printer's page: a value that would fall off it is named in a question, and
// nothing is printed unless the operator answers yes (false is returned).
//
// writeBack is the binding's writeBillToRecord: it runs only after everything was
// printed. A printer error throws CommandError before it runs. On true the
// caller clears its new-bill flag.

// "打印" / "打印当前单据" / "打印票据": the bill now shown; when the set-up is
// automatic on A4 (setUpA4Paper) if the bill fits it, else on the template's
// own paper (setUpTemplatePaper). printed(list), when given, runs after writeBack
// with the draw list the printer was given.
bool printCurrentBill(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, const BillContent &bill,
                      Prompter &prompter, const std::function<void()> &writeBack,
                      const std::function<void(const DrawList &)> &printed = {});

// "打印全部": every print record of the template, each as its own document, on
// paper of the template's size (setUpTemplatePaper) when the set-up is automatic.
// The caller runs its save command before. billAt(i) moves to record i (from
// 0), refills the bill from it and returns it; it throws CommandError for a
// bill that may not be printed. Every bill is made and checked once before the
// first is printed, so a refused bill stops the run with nothing printed.
// After the last one writeBack runs once, for the record then current (the
// last).
// The question asked for values that would fall off the page.
QString offPageQuestion(const QStringList &names);

// printed(i, list), when given, runs after bill i has been printed, with the
// draw list the printer was given.
bool printAllRecords(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, Prompter &prompter,
                     int count, const std::function<BillContent(int)> &billAt,
                     const std::function<void()> &writeBack,
                     const std::function<void(int, const DrawList &)> &printed = {});

// "打印校准页": the calibration page of the bill now shown, on paper of the
// template's size (setUpTemplatePaper) when the set-up is automatic. Nothing is
// written anywhere.
bool printCalibration(QPrinter &printer, TemplateRecord &record, int leftOffset, int topOffset, const BillContent &bill,
                      Prompter &prompter);
