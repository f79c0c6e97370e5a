#include "app/Tmain.h"
#include "app/WidgetPrompter.h"
#include "common/AppDir.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("启衡支票打印软件"));
    // Bills are set in 宋体; map it to the Song face installed here.
    for (const char *name : {"宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name),
                                   {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
    WidgetPrompter prompter;
    TDataModule1 data(prompter);
    Tmain window(AppDir(QApplication::applicationDirPath()), prompter, data);
    window.showMaximized();
    return app.exec();
}
