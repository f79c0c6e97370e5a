#include "app/Tmain.h"
#include "app/WidgetPrompter.h"
#include "common/AppDir.h"
#include "common/Fonts.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("启衡支票打印软件"));
    installSongFace();
    WidgetPrompter prompter;
    TDataModule1 data(prompter);
    Tmain window(AppDir(QApplication::applicationDirPath()), prompter, data);
    window.showMaximized();
    return app.exec();
}
