#pragma once
#include "print/BillContent.h"
#include "print/DrawList.h"

#include <functional>

class QPainter;
class QPrinter;

// Draws every text of the list with its top-left corner at its point (the
// painter itself puts a text's baseline at the point it is given).
void paintDrawList(QPainter &painter, const DrawList &list);

// Printzipiao: one printer document holding the bill. The printer's page
// margins are set to its own unprintable area, so the device origin is the
// corner of what it can print and anything mapped above or left of it is
// clipped as on paper. The resolution is read from the printer at the start.
// Margins are the template's, in tenths of a millimetre. A document that
// cannot be begun or finished throws CommandError: nothing may then be
// written back as printed.
void Printzipiao(QPrinter &printer, const BillContent &bill, int leftMargin, int topMargin);

// Prints count bills, each as its own document, in order. billAt(i) is called
// just before bill i (from 0) is printed; it moves to record i, refills the
// bill and returns it (and may retarget the printer, e.g. another PDF file).
// A failing document stops the run with its CommandError.
void printAll(QPrinter &printer, int count, const std::function<BillContent(int)> &billAt, int leftMargin,
              int topMargin);
