/*
 * Starts the application: it sets the names, installs the Song face and Qt translations, and hooks
 * a widget prompter into the guarded application. It then prepares the application folder, builds
 * the office data and the maximised main window, and runs the event loop.
 */
#include "app/MainWindow.h"
#include "app/WidgetPrompter.h"
#include "common/AppDir.h"
#include "common/AppFolderChoice.h"
#include "common/Fonts.h"
#include "common/GuardedApplication.h"
#include "common/QtTranslations.h"
#include "store/OfficeData.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

// The facts the application folder is chosen by. An installed program finds
// its shipped files in <prefix>/share/zhipiao beside <prefix>/bin; a portable
// one has them beside the executable.
static AppFolderFacts appFolderFacts()
{
    AppFolderFacts facts;
    facts.ownFolder = QApplication::applicationDirPath();
    facts.ownWritable = QFileInfo(facts.ownFolder).isWritable();
    const QString installed = QDir(facts.ownFolder).absoluteFilePath(QStringLiteral("../share/zhipiao"));
    // The share folder is used only if it exists as a directory; otherwise the executable's folder
    // is both the own and the shipped folder.
    facts.shippedFolder = QFileInfo(installed).isDir() ? QDir(installed).absolutePath() : facts.ownFolder;
    facts.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return facts;
}

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zhipiao"));
    QApplication::setApplicationDisplayName(QStringLiteral("启衡支票打印软件"));
    installSongFace();
    installQtTranslations(app);
    WidgetPrompter prompter;
    app.setPrompter(&prompter);
    QString layoutError;
    const AppDir appDir = prepareAppFolder(appFolderFacts(), &layoutError);
    // A folder-preparation problem is reported but does not stop start-up; appDir is used as
    // returned.
    if (!layoutError.isEmpty())
        prompter.error(layoutError);
    OfficeData data(prompter);
    MainWindow window(appDir, prompter, data);
    window.showMaximized();
    const int result = app.exec();
    // Unhooked first because prompter, declared after app, is destroyed before it.
    app.setPrompter(nullptr);
    return result;
}
