/*
 * Builds the start-up and help dialogs: a timed splash, two text windows sharing textWindow's
 * layout, and two start-up windows. In each start-up window the 启动时显示本窗口 box writes a one-line
 * flag file under ts/. The guide reads its flag back through showAtStart. The tips window loads
 * its tip files once in its constructor and cycles through them with 下一条.
 */
#include "app/HelpWindows.h"
#include "common/TextFile.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

// Drawn as the splash's title and used as the about window's heading.
static const char *const ProgramTitle = "启衡支票打印软件4.1d";

namespace {
// The splash picture, drawn when it is painted: building the window costs no
// glyphs of its large title until it is on screen.
class SplashPicture : public QWidget {
public:
    explicit SplashPicture(QWidget *parent) : QWidget(parent) { setFixedSize(420, 200); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 84, 147));
        p.setPen(Qt::white);
        QFont f(QStringLiteral("宋体"));
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        // In the 420×200 picture the title centres on rows 0–160, at y 80, and the subtitle below
        // centres on rows 80–200, at y 140.
        p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QString::fromUtf8(ProgramTitle));
        f.setPixelSize(14);
        f.setBold(false);
        p.setFont(f);
        p.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, QStringLiteral("转账支票 · 现金支票 · 背书 · 进账单"));
    }
};
} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName("splashScreen");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new SplashPicture(this);
    image->setObjectName("picture");
    layout->addWidget(image);
    setFixedSize(image->size());
    // The timer is tied to the dialog, so the accept after ShowMs does not run if the splash is
    // destroyed first.
    QTimer::singleShot(ShowMs, this, &QDialog::accept);
}

// A text and "关闭" under it, at the right; showAtStart, when given, stands
// at the left of the same row, as in the tips window.
static QDialog *textWindow(QDialog *d, const QString &title, const QString &html, int w, int h,
                           QCheckBox *showAtStart = nullptr)
{
    // Builds inside d and returns it, so each constructor passes this; the HTML is shown in a
    // browser widget, which is read-only.
    d->setWindowTitle(title);
    auto *layout = new QVBoxLayout(d);
    auto *text = new QTextBrowser(d);
    text->setObjectName("text");
    text->setHtml(html);
    layout->addWidget(text);
    auto *close = new QPushButton(QStringLiteral("关闭"), d);
    close->setObjectName("closeButton");
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::accept);
    auto *row = new QHBoxLayout;
    if (showAtStart)
        row->addWidget(showAtStart);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    d->resize(w, h);
    return d;
}

namespace {
// The switch "启动时显示本窗口" of a start-up window, kept in a file of ts/:
// "0" shows the window at start, "1" does not.
const QString kGuideStartFile = QStringLiteral("ts/guide.txt");

QCheckBox *showAtStartBox(QWidget *parent, bool shown, std::function<void(bool)> changed)
{
    auto *box = new QCheckBox(QStringLiteral("启动时显示本窗口"), parent);
    box->setObjectName("showAtStartBox");
    box->setChecked(shown);
    // The box is checked before the connect, so setting its initial state writes no file; changed
    // receives the new ticked state.
    QObject::connect(box, &QCheckBox::toggled, parent, std::move(changed));
    return box;
}
} // namespace

bool PrintParametersGuide::showAtStart(const AppDir &appDir)
{
    // A folder from before the switch has no file: the window shows, as it did.
    auto lines = textfile::readGbkLines(appDir.path(kGuideStartFile));
    // Only a first line of exactly "1" hides the window; an empty file or any other first line
    // shows it.
    return !lines || lines->isEmpty() || lines->first() != QLatin1String("1");
}

bool PrintParametersGuide::setShowAtStart(const AppDir &appDir, bool show)
{
    // The file holds the reverse of the bool: "0" for shown, "1" for hidden. The write result is
    // returned, and the toggled handlers drop it.
    return textfile::writeGbkLines(appDir.path(kGuideStartFile), {show ? "0" : "1"});
}

PrintParametersGuide::PrintParametersGuide(const AppDir &appDir, QWidget *parent) : QDialog(parent)
{
    setObjectName("printParametersGuide");
    // appDir is captured by value, so the lambda keeps its own AppDir for every later toggle.
    QCheckBox *switchBox = showAtStartBox(this, showAtStart(appDir), [appDir](bool on) { setShowAtStart(appDir, on); });
    textWindow(this, QStringLiteral("软件打印票据参数参考"), QStringLiteral(
        "<h3>打印票据参数参考</h3>"
        "<p>每种票据的模板保存纸张尺寸、进纸方向和左、上边距校正（单位为0.1毫米）。</p>"
        "<ul>"
        "<li>常见支票：宽 1710，高 800（171 × 80 毫米）。</li>"
        "<li>进账单、电汇凭证：按实际票据量取宽和高，一般为 2100 × 930 或 1750 × 930。</li>"
        "<li>打印机从票据中间进纸时选“水平”，从一侧靠边进纸时选“垂直”。</li>"
        "<li>第一次打印先用白纸试打，把白纸叠在票据上对光查看，"
        "再用“校正：左边距”“上边距”调整：正数向右、向下移动，负数向左、向上移动。</li>"
        "<li>调好后按“保存”保存模板参数。</li>"
        "</ul>"), 460, 360, switchBox);
}

QStringList FeatureTipsWindow::loadTips(const AppDir &appDir)
{
    QStringList tips;
    // Files are read as tip1, tip2 and so on until the first one that cannot be read, so a gap
    // ends the list: tip1, tip2 and tip4 give two tips.
    for (int i = 1;; ++i) {
        auto lines = textfile::readGbkLines(appDir.path(QStringLiteral("ts/tip%1.txt").arg(i)));
        if (!lines)
            break;
        // A tip's lines are joined with newlines into one text.
        tips << lines->join('\n');
    }
    return tips;
}

bool FeatureTipsWindow::setShowAtStart(const AppDir &appDir, bool show)
{
    // Same flag format as the guide's, in ts/start.txt.
    return textfile::writeGbkLines(appDir.path("ts/start.txt"), {show ? "0" : "1"});
}

FeatureTipsWindow::FeatureTipsWindow(const AppDir &appDir, QWidget *parent)
    : QDialog(parent), appDir_(appDir), tips_(loadTips(appDir))
{
    setObjectName("featureTipsWindow");
    setWindowTitle(QStringLiteral("功能介绍"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextBrowser(this);
    text->setObjectName("text");
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    // The box starts ticked without reading ts/start.txt.
    auto *showAtStart = showAtStartBox(this, true, [this](bool on) { setShowAtStart(appDir_, on); });
    auto *next = new QPushButton(QStringLiteral("下一条"), this);
    next->setObjectName("nextButton");
    // 下一条 asks for current_ + 1, and showTip wraps it.
    connect(next, &QPushButton::clicked, this, [this] { showTip(current_ + 1); });
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("closeButton");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(showAtStart);
    row->addStretch();
    row->addWidget(next);
    row->addWidget(close);
    layout->addLayout(row);
    resize(440, 280);
    // Shows the first tip, or an empty text when ts/ holds none.
    showTip(0);
}

void FeatureTipsWindow::showTip(int index)
{
    // Found by the object name "text" that the constructor gives the browser.
    auto *text = findChild<QTextBrowser *>("text");
    if (tips_.isEmpty()) {
        text->setPlainText(QString());
        return;
    }
    // With three tips and current_ at 2, 下一条 gives 3 % 3 = 0, back to the first. With no tips the
    // early return leaves current_ as it was.
    current_ = index % tips_.size();
    text->setPlainText(tips_[current_]);
}

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("aboutWindow");
    textWindow(this, QStringLiteral("关于软件"), QStringLiteral(
        "<h3>%1</h3><p>为会计事务所填写和套打银行票据：转账支票、现金支票、背书、进账单等。</p>"
        "<p>每张票据都保存为打印记录，带打印序号，可以查询、汇总、导入导出。</p>")
        .arg(QString::fromUtf8(ProgramTitle)), 380, 240);
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("helpWindow");
    textWindow(this, QStringLiteral("帮助"), QStringLiteral(
        "<h3>使用说明</h3>"
        "<ol>"
        "<li>在左边“票据模板”中选择银行和票据类型，票据图片和打印项目显示在“模板设置”页。</li>"
        "<li>按“新票据”开始一张新票据，填写收款人、用途；在大写金额处输入数字并按回车，"
        "大写金额和小写金额位自动填好。</li>"
        "<li>用“票据日期”调整日期；“封位”决定货币符号的位置。</li>"
        "<li>按“打印”打印当前票据，按“保存”保存模板参数和当前票据。</li>"
        "<li>“数据处理”页列出本模板的全部打印记录。</li>"
        "</ol>"), 480, 380);
}
