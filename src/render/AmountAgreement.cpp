/*
 * Checks that every amount written on a bill agrees with the bill's own amount. readBillAmount
 * turns a text into whole fen, or an error. amountDisagreement reads the bill amount first, then
 * compares each figure text, each capital text, the two groups of figure boxes and the capital
 * boxes against it. It collects one line for each disagreement into a single message, and returns
 * an empty text when all of them agree.
 */
#include "render/AmountAgreement.h"

#include "common/NumberFormat.h"
#include "render/DigitBoxes.h"
#include "render/CapitalAmount.h"

#include <cmath>
#include <optional>

namespace render {

namespace {

// In fen: 999 999 999.99 yuan is 99 999 999 999 fen, eleven digits, the same as digitGroupValue's
// Places.
constexpr qint64 MaxCents = 99999999999; // 999 999 999.99

bool isMinus(QChar c)
{
    // Takes the full-width minus as well as the ASCII one.
    return c == u'-' || c == u'－';
}

// The value the figure boxes of one group show: box N is the fen, box N - 1
// the jiao, and so on leftwards. Signs and empty boxes count nothing; a box
// holding digits other than one digit alone, or a digit beyond the hundred
// millions, makes the group unreadable.
std::optional<qint64> digitGroupValue(const QStringList &boxes)
{
    constexpr int Places = 11; // fen up to hundred millions
    qint64 value = 0;
    qint64 place = 1;
    // Walks the boxes from the right, with p counting places: ["1","2","3","4"] gives 4 + 3×10 +
    // 2×100 + 1×1000 = 1234 fen, that is 12.34. place stops growing after the eleventh box, and
    // only a 0 is allowed further left.
    for (qsizetype i = boxes.size() - 1, p = 0; i >= 0; --i, ++p) {
        const QString &box = boxes[i];
        if (box.size() == 1 && box[0].digitValue() >= 0) {
            const int d = box[0].digitValue();
            if (p >= Places && d != 0)
                return std::nullopt;
            if (p < Places)
                value += d * place;
        } else {
            // A box that is empty or holds only non-digits counts nothing, but "12" in one box
            // makes the group unreadable.
            for (QChar c : box)
                if (c.isDigit())
                    return std::nullopt;
        }
        if (p < Places)
            place *= 10;
    }
    return value;
}

bool allEmpty(const QStringList &texts)
{
    for (const QString &t : texts)
        if (!t.isEmpty())
            return false;
    return true;
}

QString shown(const BillAmount &amount)
{
    return numfmt::formatFloat(u"#,##0.00", amount.value());
}

} // namespace

QString BillAmount::text() const
{
    return numfmt::amountText(value());
}

BillAmount readBillAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {0, QStringLiteral("金额为空")};
    // A minus before a readable amount, such as "-5", is reported as negative rather than as
    // unreadable.
    if (isMinus(t[0]) && numfmt::parseAmount(QStringView(t).mid(1)))
        return {0, QStringLiteral("金额不能是负数")};
    const std::optional<double> parsed = numfmt::parseAmount(t);
    if (!parsed || !std::isfinite(*parsed))
        return {0, QStringLiteral("不是有效的金额")};
    const QString tooLarge = QStringLiteral("金额不能达到十亿元（最大为 999,999,999.99）");
    // Anything from 1e10 up is refused before rounding; smaller values that round past
    // 999,999,999.99 are caught below.
    if (*parsed >= 1e10)
        return {0, tooLarge};
    // Rounded as the bill's amount text rounds it, so 999999999.995 is the
    // thousand million the bill would show.
    const std::optional<double> rounded = numfmt::parseAmount(numfmt::amountText(*parsed));
    // If the rounded text cannot be read back, the amount is counted as too large.
    const qint64 cents = rounded ? std::llround(*rounded * 100.0) : MaxCents + 1;
    if (cents > MaxCents)
        return {0, tooLarge};
    return {cents, {}};
}

QString amountDisagreement(const AmountTexts &bill)
{
    const BillAmount amount = readBillAmount(bill.amountText);
    if (!amount.ok())
        return QStringLiteral("票据金额“%1”有误：%2。请改正后再打印或保存。").arg(bill.amountText, amount.error);

    QStringList lines;
    for (const QString &figure : bill.figures) {
        // Empty figure texts are not checked.
        if (figure.isEmpty())
            continue;
        const BillAmount a = readBillAmount(figure);
        if (!a.ok())
            lines << QStringLiteral("金额“%1”：%2").arg(figure, a.error);
        else if (a.cents != amount.cents)
            lines << QStringLiteral("金额“%1”").arg(figure);
    }

    const QString classic = capitalAmountClassic(amount.value());
    const QString modern = capitalAmountNew(amount.value());
    const QString expected = bill.newCapitalFormat ? modern : classic;
    for (const QString &capital : bill.capitals) {
        // A capital text in either style is accepted; a wrong one is shown with the style the bill
        // is set to use.
        if (capital.isEmpty() || capital == classic || capital == modern)
            continue;
        lines << QStringLiteral("金额大写“%1”，应为“%2”").arg(capital, expected);
    }

    const std::pair<const QStringList *, QString> groups[] = {{&bill.digitBoxes1, QStringLiteral("小写金额位")},
                                                              {&bill.digitBoxes2, QStringLiteral("第二组小写金额位")}};
    for (const auto &[boxes, caption] : groups) {
        if (boxes->isEmpty())
            continue;
        // An unreadable group and a group with another value are reported the same way, with the
        // boxes joined.
        const std::optional<qint64> value = digitGroupValue(*boxes);
        if (!value || *value != amount.cents)
            lines << QStringLiteral("%1“%2”").arg(caption, boxes->join(QString()));
    }

    // All-empty capital boxes pass for a zero amount; otherwise they must match spreadCapitals
    // exactly, and an all-empty spread means the amount does not fit the boxes.
    if (!bill.capitalBoxes.isEmpty() && !(amount.cents == 0 && allEmpty(bill.capitalBoxes))) {
        const QStringList want = spreadCapitals(int(bill.capitalBoxes.size()), amount.text());
        if (bill.capitalBoxes != want) {
            lines << (allEmpty(want)
                          ? QStringLiteral("大写金额格“%1”，放不下这个金额").arg(bill.capitalBoxes.join(QString()))
                          : QStringLiteral("大写金额格“%1”，应为“%2”").arg(bill.capitalBoxes.join(QString()),
                                                                        want.join(QString())));
        }
    }

    if (lines.isEmpty())
        return {};
    // The bill amount is shown with thousands separators, followed by one line for each
    // disagreement.
    return QStringLiteral("票据上的金额不一致（票据金额 %1）：\n%2\n请改正后再打印或保存。")
        .arg(shown(amount), lines.join(QLatin1Char('\n')));
}

} // namespace render
