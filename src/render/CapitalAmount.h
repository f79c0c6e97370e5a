#pragma once
#include <QString>

// The amount in Chinese capital numerals, as the item "金额大写" shows and
// prints it. Both functions take an amount already rounded to cents (the
// callers pass it through the "##.00" text), and convert 0 to 999999999.99.
//
// An amount they cannot write (negative, 1000000000.00 or more after rounding
// to cents, not a number) throws CommandError with a text saying so; no part
// of a result is ever returned. The callers catch it: the Enter key in the
// capital-amount item drops it, the bill fill may report it.

// Classic format: 1200.50 -> 壹仟贰佰元零伍角整.
QString capitalAmountClassic(double amount);

// New format: the classic text without "整" after 角, and without "零" after
// 元 when there is a jiao digit: 1200.50 -> 壹仟贰佰元伍角.
QString capitalAmountNew(double amount);

// The format the template chose with "金额大写格式新" (its print flag 64).
inline QString capitalAmount(double amount, bool newFormat)
{
    return newFormat ? capitalAmountNew(amount) : capitalAmountClassic(amount);
}
