#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Number texts as the bills and grids show them, written the way Delphi's
// FormatFloat writes them, so that texts stored by earlier versions of the
// program and texts written now are the same.
namespace numfmt {

// Formats value with one of the program's patterns:
//   "##.00"     1234.5 -> "1234.50", 0.5 -> ".50", 0 -> ".00" (the amount text kept in memory)
//   "#0.00"     0.5 -> "0.50" (money columns, totals)
//   "#,##0.00"  1234567.5 -> "1,234,567.50" (amounts shown on the bill)
//   "0.0000"    tax rates
// More generally: '#', '0' and ',' before an optional '.', then '0' and '#'.
// A '0' before the point sets the least number of integer digits, a ',' asks
// for thousands groups; after the point '0' is a digit always written and '#'
// one written only when it is not a trailing zero.
//
// Rounding is FormatFloat's: the value is first taken to 18 significant
// decimal digits, then rounded half away from zero at the last place the
// pattern shows. So 0.125 (exact in binary) gives ".13", while 1.005, which is
// stored as 1.00499999999999989..., gives "1.00". A value that rounds to zero
// is written without a minus sign.
//
// Throws std::invalid_argument for a pattern outside that grammar (a fault in
// the calling code, not in the user's data).
QString formatFloat(QStringView pattern, double value);

// The amount text the program keeps for a bill: formatFloat("##.00", value).
QString amountText(double value);

// A typed amount: digits, at most one decimal point (".50" and "12." are
// numbers), thousands separators only between complete groups of three
// ("1,200.50" -> 1200.5, "12,00" is refused). Surrounding spaces are ignored.
// Anything else (signs, letters, exponents, an empty text) gives nothing.
std::optional<double> parseAmount(QStringView text);

} // namespace numfmt
