/*
 * Installs Qt's own Simplified Chinese translations, trying Qt's translations folder first, then
 * one beside the executable; returns true at the first that loads and installs.
 */
#include "common/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtTranslations(QCoreApplication &app)
{
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("translations"));
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath), besideProgram};
    for (const QString &folder : folders) {
        // Parented to the application, so an installed translator lives as long as the application
        // does; one that fails is deleted.
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}
