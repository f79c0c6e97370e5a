#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A bank bill carries its amount several times: in the figure items, in the
// capital-amount item, in the digit boxes and in the capital character boxes,
// and the print record keeps it in 金额. A bill on which these disagree must
// never be printed nor stored; these rules say whether they agree.
namespace render {

// An amount as a bill can carry it: whole cents from 0 to 999 999 999.99.
struct BillAmount {
    qint64 cents = 0;
    QString error; // why the text is no such amount; empty when it is one

    bool ok() const { return error.isEmpty(); }
    double value() const { return double(cents) / 100.0; }
    // The amount text the bill keeps, as "##.00" writes it (".50", "1200.50").
    QString text() const;
};

// Reads a typed or stored amount ("1,200.50", "1200.5", ".5"), rounded to
// cents as the bill writes it. Negative amounts, amounts of a thousand million
// or more after rounding, and texts that are no number are refused with the
// reason.
BillAmount readBillAmount(const QString &text);

// The texts of one bill that carry its amount, as they would be printed.
struct AmountTexts {
    QString amountText;        // the amount the bill keeps and the record gets
    QStringList figures;       // the items named 金额
    QStringList capitals;      // the items named 金额大写
    QStringList capitalBoxes;  // the capital-amount character boxes
    QStringList digitBoxes1;       // the figure boxes of group ①, when it is shown
    QStringList digitBoxes2;       // the figure boxes of group ②, when it is shown
    bool newCapitalFormat = false; // the template writes capitals in the new format
};

// Empty when the bill carries one amount. Otherwise a message for the
// operator that quotes every text that disagrees. Empty items and, for a bill
// without amount, empty boxes are no disagreement: a template need not have
// every kind of item.
QString amountDisagreement(const AmountTexts &bill);

} // namespace render
