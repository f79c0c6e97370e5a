#pragma once
#include "templates/TemplateRecord.h"

#include <QSize>
#include <QStringList>

class QPrinter;

// The paper set-ups the program makes itself when automatic printer set-up
// (autoSetPrinter) is on. Both use the template's feed direction
// feedDirection: 0 vertical feed, 1 horizontal feed; with any other value
// they leave the paper as it is.

// setUpTemplatePaper ("打印全部"): a paper of the template's own size, fed by hand.
// Vertical feed: a paper paperHeight wide and paperWidth long, landscape;
// horizontal feed: paperWidth wide and paperHeight long, portrait. Either
// way the page lies paperWidth across. A printer without settings, or one
// that refuses the size, throws CommandError "Could not set printer copies".
void setUpTemplatePaper(QPrinter &printer, const TemplateRecord &record);

// setUpA4Paper (printing the current bill): A4, landscape for vertical feed,
// portrait for horizontal feed. A printer without settings throws
// CommandError "打印机设置错误！".
void setUpA4Paper(QPrinter &printer, const TemplateRecord &record);

// Whether the template's paper fits an A4 sheet in the orientation its feed
// direction gives (landscape for vertical feed, portrait for horizontal).
bool fitsA4(const TemplateRecord &record);

// The set-up of a single bill: A4 (setUpA4Paper) when the bill fits it, else
// the template's own paper (setUpTemplatePaper), so that no value is lost off an A4
// sheet narrower than the bill.
void setPrinterForOneBill(QPrinter &printer, const TemplateRecord &record);

// The page setPrinterForOneBill prints a bill on, as it lies under the print
// head (across × down), in tenths of a millimetre: A4 turned by the feed
// direction when the bill fits it, else the template's paper, paperWidth
// across. A feed direction other than 0 or 1, or a paper without a size,
// gives the template's paper or else A4 lying sideways.
QSize oneBillPageTenths(const TemplateRecord &record);

// Asks the printer to take the paper from its manual feed: recorded as the
// printer's paper source and, for a printer reached through CUPS, sent as the
// PPD option ManualFeed=True (a printer without that option ignores it).
void requestManualFeed(QPrinter &printer);

// CUPS options are name/value pairs in one list; sets name to value, keeping
// the other pairs.
QStringList withCupsOption(QStringList options, const QString &name, const QString &value);
