#pragma once
#include "templates/DanJuCanShu.h"

#include <QSize>
#include <QStringList>

class QPrinter;

// The paper set-ups the program makes itself when automatic printer set-up
// (Auto_SetPrinter) is on. Both use the template's feed direction
// JinZhi_Fangxiang: 0 vertical feed, 1 horizontal feed; with any other value
// they leave the paper as it is.

// setPrinter1 ("打印全部"): a paper of the template's own size, fed by hand.
// Vertical feed: a paper Paper_Height wide and Paper_Width long, landscape;
// horizontal feed: Paper_Width wide and Paper_Height long, portrait. Either
// way the page lies Paper_Width across. A printer without settings, or one
// that refuses the size, throws CommandError "Could not set printer copies".
void setPrinter1(QPrinter &printer, const DanJuCanShu &record);

// setPrinter2 (printing the current bill): A4, landscape for vertical feed,
// portrait for horizontal feed. A printer without settings throws
// CommandError "打印机设置错误！".
void setPrinter2(QPrinter &printer, const DanJuCanShu &record);

// Whether the template's paper fits an A4 sheet in the orientation its feed
// direction gives (landscape for vertical feed, portrait for horizontal).
bool fitsA4(const DanJuCanShu &record);

// The set-up of a single bill: A4 (setPrinter2) when the bill fits it, else
// the template's own paper (setPrinter1), so that no value is lost off an A4
// sheet narrower than the bill.
void setPrinterForOneBill(QPrinter &printer, const DanJuCanShu &record);

// The page setPrinterForOneBill prints a bill on, as it lies under the print
// head (across × down), in tenths of a millimetre: A4 turned by the feed
// direction when the bill fits it, else the template's paper, Paper_Width
// across. A feed direction other than 0 or 1, or a paper without a size,
// gives the template's paper or else A4 lying sideways.
QSize oneBillPageTenths(const DanJuCanShu &record);

// Asks the printer to take the paper from its manual feed: recorded as the
// printer's paper source and, for a printer reached through CUPS, sent as the
// PPD option ManualFeed=True (a printer without that option ignores it).
void requestManualFeed(QPrinter &printer);

// CUPS options are name/value pairs in one list; sets name to value, keeping
// the other pairs.
QStringList withCupsOption(QStringList options, const QString &name, const QString &value);
