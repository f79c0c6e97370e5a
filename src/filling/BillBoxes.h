#pragma once
#include "render/DateRender.h"
#include "render/AmountAgreement.h"
#include "render/DigitBoxes.h"

#include <QDate>
#include <QString>
#include <QStringList>

class BillCanvas;
class TemplateRecord;
class ItemEdit;

// Puts the results of the amount, seal and date rules onto the canvas's
// editors. The rules decide the texts; these functions only write them, into
// exactly the boxes the canvas built.
namespace filling {

// The editor's hint: for payee and remitter items the item name, which is
// also the database column that holds the item's value.
QString hintOf(const ItemEdit *editor);

// The hints of the remitter editors, in order.
QStringList remitterHints(const BillCanvas &canvas);

// The capital-amount characters and the digit groups ① and ② for an amount
// text. Throws CommandError, with nothing written, when the text is not an
// amount of zero or more.
void showAmountBoxes(const BillCanvas &canvas, const TemplateRecord &record, const QString &amountText,
                     const QString &currencySign, const QString &billTypeName);

// The texts of the bill that carry its amount, as they would print: the
// figure groups only when shown. amountText is the bill's amount text.
render::AmountTexts amountTextsOnCanvas(const BillCanvas &canvas, const TemplateRecord &record,
                                        const QString &amountText);

// Group ① shows only the currency sign at the seal position (sealPositionChanged).
// Nothing changes when group ① has 5 boxes or fewer.
void showSeal(const BillCanvas &canvas, const TemplateRecord &record, int sealPosition,
              const QString &currencySign);

// The date items among the remitter editors for a bill date. Returns one
// error text per value missing from its capital table (that item keeps its
// text; the others are set).
QStringList showDateItems(const BillCanvas &canvas, const QDate &date, render::DateEvent event,
                          const render::CapitalDateTables &tables);
// The same for the spinners' values, which need not make a valid date (the
// day is not checked against the month).
QStringList showDateItems(const BillCanvas &canvas, int year, int month, int day, render::DateEvent event,
                          const render::CapitalDateTables &tables);

} // namespace filling
