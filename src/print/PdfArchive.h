#pragma once
#include "common/AppDir.h"
#include "print/DrawList.h"

#include <QString>
#include <optional>

class QPrinter;

// A PDF copy of every bill printed with a template, for the office's files:
// archive/<yyyy>/<mm>/<打印序号>.pdf under the application folder. Whether a
// template keeps copies is a switch of its own in a small file beside its
// record (<bill>.pdfcopy holding "1"), so the record stays byte for byte as
// it is.
namespace archive {

// The switch file of the template whose record is datPath.
QString switchFile(const QString &datPath);
bool isOn(const QString &datPath);
// Writes the switch; an error text when the file cannot be written.
std::optional<QString> setOn(const QString &datPath, bool on);

// Where the copy of the bill with this serial lies; empty for a serial that
// does not start with its date (yyyymmdd).
QString copyPath(const AppDir &appDir, const QString &serial);

// Draws the draw list the printer was given into a PDF at path, on the
// printer's page (paper, orientation, printable area) at its resolution, so
// the copy is what went to paper; the file is written whole or not at all.
// An error text when it cannot be written.
std::optional<QString> writeCopy(const QString &path, const QPrinter &paper, const DrawList &list);

} // namespace archive
