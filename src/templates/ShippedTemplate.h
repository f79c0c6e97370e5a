#pragma once
#include "common/AppDir.h"

#include <QString>
#include <optional>

class Prompter;

// Templates ship for one bank only. A bill type of any other bank starts from
// the shipped template of its kind, copied into its own folder, and becomes
// its own once adjusted and saved.
namespace catalogue {

// The bank whose templates ship with the program.
inline const QString ShippedBank = QStringLiteral("新版支票");

// The shipped bill type a bill type starts from: the one of the same name
// (转账支票, 现金支票, 无存根支票, 背书), for any other name 转账支票.
QString shippedBillFor(const QString &bill);

// A bill type has a template of its own when its record file is there.
bool hasOwnTemplate(const AppDir &appDir, const QString &bank, const QString &bill);

// Copies the shipped template's record and picture to danju/<bank>/<bill>.dat
// and .jpg, making the bank folder when missing. Each file is written whole
// and only where there is none: a record already there refuses the copy, a
// picture already there is kept (the record alone is copied). A shipped
// template without a picture gives the record alone. On failure nothing this
// call wrote is left behind; the error text is returned.
std::optional<QString> copyShippedTemplate(const AppDir &appDir, const QString &bank, const QString &bill);

// Before a bill type is loaded: when it has no template of its own, tells
// the operator so and offers to start it from the shipped one, which is
// copied on "是" alone. True when a template was copied.
bool offerShippedTemplate(Prompter &prompter, const AppDir &appDir, const QString &bank, const QString &bill);

} // namespace catalogue
