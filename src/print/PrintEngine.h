#pragma once
#include "print/BillContent.h"
#include "print/DrawList.h"

#include <functional>

class QPainter;
class QPrinter;

// Draws every text of the list with its top-left corner at its point (the
// painter itself puts a text's baseline at the point it is given).
void paintDrawList(QPainter &painter, const DrawList &list);

// Puts the device origin at the corner of what the printer can print, so
// that anything mapped above or left of it is clipped as on paper.
void usePrintableArea(QPrinter &printer);

// The draw list of a bill as the printer would print it now: the page
// margins are set as printBill sets them and the resolution is read.
DrawList printerDrawList(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin);

// The items of a draw list whose text would fall wholly or partly off the
// printer's page (its printable area), named as the operator knows them: the
// item name, or the box and its number. Each item is named once.
QStringList offPageItems(QPrinter &printer, const DrawList &list, const BillContent &bill);

// printBill: one printer document holding the bill. The printer's page
// margins are set to its own unprintable area, so the device origin is the
// corner of what it can print and anything mapped above or left of it is
// clipped as on paper. The resolution is read from the printer at the start.
// Margins are the template's, in tenths of a millimetre. A document that
// cannot be begun or finished throws CommandError: nothing may then be
// written back as printed.
void printBill(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin);
// The same for a draw list made by printerDrawList for this printer.
void printDrawList(QPrinter &printer, const DrawList &list);
// One printer document of one page painted by paint; a document that cannot
// be begun or finished throws CommandError. Every page starts in black ink,
// with no brush and the default font, whatever the printer printed before.
void printPage(QPrinter &printer, const std::function<void(QPainter &)> &paint);

// Prints count bills, each as its own document, in order. billAt(i) is called
// just before bill i (from 0) is printed; it moves to record i, refills the
// bill and returns it (and may retarget the printer, e.g. another PDF file).
// A failing document stops the run with its CommandError.
// printed(i, list), when given, runs after bill i has been printed, with the
// draw list the printer was given.
void printAll(QPrinter &printer, int count, const std::function<BillContent(int)> &billAt, int leftMargin,
              int topMargin, const std::function<void(int, const DrawList &)> &printed = {});
// The start of every page: black pen, no brush, the default font, all sent to
// the printer afresh.
void startPage(QPainter &painter);
