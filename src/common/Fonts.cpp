#include "common/Fonts.h"

#include <QFont>
#include <QStringList>

void installSongFace()
{
    const QStringList faces = {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")};
    for (const char *name : {"宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), faces);
}
