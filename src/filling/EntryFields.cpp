/*
 * Helpers for the entry dialogs: they name a template's list file, reconcile it with the dataset's
 * fields, and size each edit from its field kind and the font.
 */
#include "filling/EntryFields.h"

#include "common/TextFile.h"

#include <QFile>
#include <cmath>

namespace entryfields {

QString listFile(const QString &datPath, int kind)
{
    return datPath + QString::number(kind);
}

QStringList shownFields(const QString &file, const QStringList &fields)
{
    QStringList names = fields;
    // When the file exists it is pruned to names that are still fields and written back, even if
    // nothing changed; if no name survives, every field is shown.
    if (QFile::exists(file)) {
        QStringList kept;
        for (const QString &line : textfile::readGbkLines(file).value_or(QStringList()))
            if (fields.contains(line))
                kept << line;
        textfile::writeGbkLines(file, kept);
        if (!kept.isEmpty())
            names = kept;
    }
    // The cap comes after the choice, so only the first MaxFields names of a longer file or table
    // are shown.
    return names.mid(0, MaxFields);
}

int editWidth(store::FieldKind kind, int fieldSize, double pointSize, int areaWidth)
{
    using store::FieldKind;
    double w;
    switch (kind) {
    case FieldKind::Date:
        w = pointSize * 12 * 0.7;
        break;
    case FieldKind::Integer:
    case FieldKind::AutoNumber:
    case FieldKind::Float:
        w = pointSize * 20 * 0.7;
        break;
    default:
        w = fieldSize * pointSize * 0.8;
        break;
    }
    // Example at 9 points: a date gives 9 × 12 × 0.7 = 75.6, rounded to 76 and then raised to 80;
    // a text field 30 wide gives 30 × 9 × 0.8 = 216.
    int width = int(std::lround(w));
    width = std::min(width, areaWidth - 140 - 30);
    // The floor is applied after the cap, so in a narrow area 80 wins even if the edit passes the
    // right edge.
    return std::max(width, 80);
}

} // namespace entryfields
