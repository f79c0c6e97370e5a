#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// How the amount is spread over the boxes of a bill: the figure groups ① and
// ② (one digit per box, the currency sign just left of the highest digit) and
// the capital-amount character boxes. The canvas passes the number of boxes it
// built for each group and writes back exactly the boxes these rules return,
// so nothing is ever written outside a group.

namespace render {

// What one figure box shows and which font it takes.
struct DigitBox {
    QString text;
    // The element (1-based) of the group's font list whose name and size the
    // box takes; normally its own number.
    int fontElement = 1;
    // The sign size: element 1's size less 3 points (see signFontSize).
    bool signSize = false;
    bool operator==(const DigitBox &) const = default;
};

// Boxes 1..N of a figure group, box k at index k - 1.
using DigitGroup = std::vector<DigitBox>;

// Every box empty and in its own font.
DigitGroup blankDigitGroup(int count);

// The point size of a currency sign in a group whose first box has the given
// size: 3 points smaller, but never below 1.
int signFontSize(int element1Size);

// The figure group of count boxes for an amount text A as "##.00" writes it
// ("1234.50", ".50"). With more integer digits than count - 2 the group is
// blank. With a free box left of the highest digit the sign goes there, when
// withSign is set (group ② of a bill whose type name holds "发票" shows none).
DigitGroup spreadDigits(int count, const QString &amountText, const QString &currencySign, bool withSign);

// The capital-amount character boxes: digit words from the right (fen, jiao,
// then the integer digits), "◎" in the boxes left of them. An amount that
// does not fit (more integer digits than count - 2) leaves every box empty.
QStringList spreadCapitals(int count, const QString &amountText);

// The digit boxes of one row of an attached table (count boxes per row): the
// fen and jiao digits in the last two boxes, the integer digits from the
// units leftwards before them, no sign, the boxes further left empty. With
// blankZero (attached group 1) a zero amount leaves every box empty. An amount
// with more integer digits than count - 2, or a negative one, leaves every box
// empty rather than print part of it.
QStringList spreadAttachedRowDigits(int count, double amount, bool blankZero);

struct AmountBoxCounts {
    int capitalBoxes = 0;    // capital-amount character boxes built on the canvas
    int digitBoxes1 = 0; // figure boxes of group ①
    int digitBoxes2 = 0; // figure boxes of group ②
};

struct AmountBoxes {
    QStringList capitalBoxes;  // exactly counts.capitalBoxes texts
    DigitGroup digitBoxes1; // exactly counts.digitBoxes1 boxes
    DigitGroup digitBoxes2; // exactly counts.digitBoxes2 boxes
};

// The boxes for the bill's current amount text (any plain or "##.00" number
// text, "1,200.50" too). Every group is worked out on its own: when group ①
// cannot hold the amount it is blank, and group ② still shows the amount (or
// is blank too), never the digits of an earlier amount. Group ② of a bill
// whose type name holds "发票" shows no sign, not even a three-byte one.
// Throws CommandError, before anything is computed, when the text is not an
// amount of zero or more; the caller has then nothing to write.
AmountBoxes spreadAmountOverBoxes(const QString &currentAmountText, const QString &currencySign,
                             const QString &billTypeName, const AmountBoxCounts &counts);

// The seal positions (封位) of the main window's seal-position box, in its order.
const QStringList &sealPositions();
// The position of an entry of sealPositions(), or -1.
int sealPosition(const QString &entry);

// The currency sign alone, at the seal position, in group ① (what
// sealPositionChanged shows when a bill has no amount yet). Nothing when the
// group has 5 boxes or fewer: the group is then left as it is. A position
// outside 0..5 counts as 0 ("千"); a seal place left of box 1 leaves the group
// blank.
std::optional<DigitGroup> sealDigitGroup(int count, int position, const QString &currencySign);

} // namespace render
