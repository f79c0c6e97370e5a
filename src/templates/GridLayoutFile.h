#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The saved column layout of a data grid (.dbg, .fb1, skr.dbg, hkr.dbg): the
// grid's columns in the component-stream form a grid writes its column list
// in: "TPF0", a TColumnsWrapper whose Columns collection holds one item per
// column with only the settings that differ from their defaults.
namespace gridlayout {

struct Column {
    QString fieldName;
    std::optional<int> width;      // pixels, only when changed
    std::optional<QString> title;  // Title.Caption, only when set
    bool visible = true;
    bool operator==(const Column &) const = default;
};
using Layout = QList<Column>;

// The stream of a layout. Texts are written as one-byte strings in GBK.
QByteArray write(const Layout &layout);

// Reads a stream; one-byte strings are GBK, and the UTF-8 and UTF-16 kinds are
// read as such. Settings other than the four above are skipped. Nothing when
// the stream is damaged or no column list; the reason in *error.
std::optional<Layout> read(const QByteArray &bytes, QString *error = nullptr);

// Files: written whole or not at all (its folder made when missing); reading a missing or damaged file gives nothing.
bool save(const QString &path, const Layout &layout);
std::optional<Layout> load(const QString &path, QString *error = nullptr);

} // namespace gridlayout
