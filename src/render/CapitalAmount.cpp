#include "render/CapitalAmount.h"

#include "common/CommandError.h"
#include "common/NumberFormat.h"

#include <cmath>

namespace {

const QString kDigitWords = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Units of the nine integer places, 10^8 down to 1.
const QString kUnits = QStringLiteral("亿仟佰拾万仟佰拾元");
const QChar kZero = u'零';
const QChar kYuan = u'元';

struct Fixed {
    QString text; // 12 characters: 9 integer places, the point, jiao, fen
    int units = 0;
    int jiao = 0;
    int fen = 0;
};

// The amount in a field of 12 characters with two decimals, or a
// CommandError when it does not fit: a negative amount or one of a billion
// or more would put a sign or a tenth digit where the places are read.
Fixed fixedWidth(double amount)
{
    const QString text = numfmt::formatFloat(u"0.00", amount);
    if (!std::isfinite(amount) || text.startsWith(u'-') || text.size() > 12)
        throw CommandError(QStringLiteral("金额无法写成大写（只能是 0 至 999999999.99）：%1").arg(text));
    Fixed f;
    f.text = text.rightJustified(12, u' ');
    f.units = f.text[8].digitValue();
    f.jiao = f.text[10].digitValue();
    f.fen = f.text[11].digitValue();
    return f;
}

QString classic(const Fixed &f)
{
    QString r;
    int zeroRun = 0;
    // Steps over the integer places; position p is 0-based here (0 = 10^8).
    for (int p = 0; p < 9; ++p) {
        const QChar c = f.text[p];
        if (c == u' ')
            continue;
        const int d = c.digitValue();
        if (d != 0) {
            r += kDigitWords[d];
            r += kUnits[p];
            zeroRun = 0;
            continue;
        }
        if (p == 4 && !r.isEmpty()) {
            // The 万 place: close the 万 group unless it is all zero.
            if (r.back() != kZero)
                r += u'万';
            else if (r.size() >= 2 && r[r.size() - 2] != u'亿')
                r.replace(r.size() - 1, 1, QStringLiteral("万零"));
        }
        if (zeroRun == 0)
            r += kZero;
        ++zeroRun;
    }

    r.chop(1);
    r += kYuan;

    if (f.jiao == 0 && f.fen != 0) {
        r += QStringLiteral("零零");
        r += kDigitWords[f.fen];
        r += u'分';
    } else if (f.jiao != 0) {
        r += kZero;
        r += kDigitWords[f.jiao];
        r += u'角';
        if (f.fen != 0) {
            r += kDigitWords[f.fen];
            r += u'分';
        }
    }

    const QString zeroZero = QStringLiteral("零零");
    for (qsizetype at = r.indexOf(zeroZero); at >= 0; at = r.indexOf(zeroZero))
        r.remove(at, 1);

    // The 零 between 元 and the jiao digit goes when the units digit is not zero.
    const QString yuanZero = QStringLiteral("元零");
    qsizetype at = r.indexOf(yuanZero);
    if (at >= 0 && r.size() - at == 4 && f.units != 0 && f.jiao != 0)
        r.remove(at + 1, 1);
    at = r.indexOf(yuanZero);
    if (at >= 0 && r.size() - at == 6 && f.units != 0)
        r.remove(at + 1, 1);

    if (!r.contains(u'分'))
        r += u'整';
    if (r.startsWith(yuanZero))
        r.remove(0, 2);
    return r;
}

} // namespace

QString capitalAmountClassic(double amount)
{
    return classic(fixedWidth(amount));
}

QString capitalAmountNew(double amount)
{
    const Fixed f = fixedWidth(amount);
    QString r = classic(f);
    r.replace(QStringLiteral("角整"), QStringLiteral("角"));
    if (f.jiao != 0)
        r.replace(QStringLiteral("元零"), QStringLiteral("元"));
    return r;
}
