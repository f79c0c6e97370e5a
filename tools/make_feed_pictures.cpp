// Writes the print preview's instruction pictures and texts for the five ways
// of feeding a bill into <assets folder>/set/: our own drawings (the same as
// the preview's strip, larger) and short GBK texts.
//
//   make_feed_pictures <assets folder>

#include "common/Gbk.h"
#include "print/FeedPictures.h"
#include "print/PreviewRules.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

const char *const Texts[] = {
    "票据打印机，水平进纸：\r\n票据正面朝上，横放，上边先进入打印机，左边靠紧导纸板。\r\n打印前在预览窗口中核对左边距和上边距。\r\n",
    "票据打印机，垂直进纸：\r\n票据正面朝上，转九十度竖放，右边先进入打印机，上边靠紧导纸板。\r\n纸张大小由软件自动设置。\r\n",
    "激光打印机，上进纸：\r\n票据正面朝上，竖放在手动进纸口中央，右边先进入打印机，调整导纸板夹紧票据。\r\n",
    "激光打印机，下进纸：\r\n票据正面朝下，竖放在下方纸盒中央，右边先进入打印机，调整导纸板夹紧票据。\r\n",
    "喷墨打印机，上进纸：\r\n票据正面朝上，竖放，右边先进入打印机，上边靠紧右侧导纸板。\r\n",
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_feed_pictures <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    assets.mkpath("set");
    for (int k = 1; k <= 5; ++k) {
        const FeedMode mode = *feedMode(k);
        // Docked at the top the picture lies wide; beside the sheet it stands.
        const QSize size = mode.dock == FeedMode::Top ? QSize(480, 240) : QSize(300, 400);
        if (!drawFeedPicture(k, size).save(assets.filePath(mode.picture), "JPEG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(mode.picture));
            return 1;
        }
        QFile text(assets.filePath(mode.text));
        if (!text.open(QIODevice::WriteOnly) || text.write(gbk::encode(QString::fromUtf8(Texts[k - 1]))) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(mode.text));
            return 1;
        }
    }
    return 0;
}
