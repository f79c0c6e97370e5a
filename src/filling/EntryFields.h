#pragma once
#include "store/FieldKind.h"

#include <QString>
#include <QStringList>

// The edit-field lists of the entry dialogs: per template, the fields of
// 打印数据 (kind 1, file .dat1) or of 附表 (kind 2, file .dat2) the dialog
// shows, one name per line (GBK), in display order.
namespace entryfields {

// An entry dialog shows at most this many fields.
constexpr int MaxFields = 50;

// The list file of a template's parameter record path (….dat): ….dat1 or ….dat2.
QString listFile(const QString &datPath, int kind);

// The names the dialog shows: the file's names that are fields (in file
// order), or every field when the file is missing or none of its names is
// one; at most MaxFields. A file holding other names is rewritten with only
// the fields (empty when none is left).
QStringList shownFields(const QString &file, const QStringList &fields);

// The width in pixels of a field's edit for a font of pointSize points, in a
// scrolling area areaWidth wide: dates 12, numbers 20 characters of 0.7 of
// the size, other fields (money included) their declared width at 0.8;
// never past the area's right edge, never under 80.
int editWidth(store::FieldKind kind, int fieldSize, double pointSize, int areaWidth);

} // namespace entryfields
