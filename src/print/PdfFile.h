#pragma once
#include <QString>
#include <functional>
#include <optional>

class QPrinter;

namespace pdffile {

// Prints a PDF whole or not at all: `draw` paints into a work file beside
// `path` (a QPrinter already set to PDF; the page and resolution are its to
// set), which is renamed over `path` only once drawing ended well, so an
// older file of that name stays as it was until then. Returns why the file
// could not be put in place, nothing when it was; an exception of `draw`
// passes on after the work file is removed.
std::optional<QString> printWhole(const QString &path, const std::function<void(QPrinter &)> &draw);

} // namespace pdffile
