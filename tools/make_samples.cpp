// Draws the sample templates shipped with the program: pictures of blank
// bills of our own design, and the parameter records that place the items
// over their printed fields. Also the magnifier picture of the pick buttons
// and the catalogue text.
//
//   make_samples <assets folder> [<preview folder>]
//
// With a preview folder, each picture is also written there as PNG with the
// record's items outlined and named, to check the placement by eye.
//
// The pictures are 3.78 pixels per millimetre, the scale of the bill canvas.

#include "common/AppDir.h"
#include "templates/Catalogue.h"
#include "templates/TemplateRecord.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr double PixelsPerMm = 3.78;
const QString SongFace = QStringLiteral("AR PL UMing CN");
const QString ItemFace = QStringLiteral("宋体");

int px(double mm) { return qRound(mm * PixelsPerMm); }
// Points to pixels at the picture's 96 dots per inch.
int ptPx(double pt) { return qRound(pt * 96.0 / 72.0); }

// A blank bill being drawn, in millimetres.
class Sheet {
public:
    Sheet(double widthMm, double heightMm, QColor paper, QColor ink)
        : image_(px(widthMm), px(heightMm), QImage::Format_RGB32), ink_(ink)
    {
        image_.fill(paper);
        image_.setDotsPerMeterX(3780);
        image_.setDotsPerMeterY(3780);
        p_.begin(&image_);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
    }

    // Draws everything after this dxMm further right (negative: left).
    void shift(double dxMm) { p_.translate(dxMm * PixelsPerMm, 0); }

    QImage finish()
    {
        p_.end();
        return image_;
    }

    void line(double x1, double y1, double x2, double y2, double widthPx = 1.0)
    {
        p_.setPen(QPen(ink_, widthPx));
        p_.drawLine(QPointF(x1 * PixelsPerMm, y1 * PixelsPerMm),
                    QPointF(x2 * PixelsPerMm, y2 * PixelsPerMm));
    }
    void dashed(double x1, double y1, double x2, double y2)
    {
        p_.setPen(QPen(ink_, 1.0, Qt::DashLine));
        p_.drawLine(QPointF(x1 * PixelsPerMm, y1 * PixelsPerMm),
                    QPointF(x2 * PixelsPerMm, y2 * PixelsPerMm));
    }
    void box(double x, double y, double w, double h, double widthPx = 1.0)
    {
        p_.setPen(QPen(ink_, widthPx));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(x * PixelsPerMm, y * PixelsPerMm, w * PixelsPerMm, h * PixelsPerMm));
    }
    // Text whose top-left corner is at (x, y).
    void text(double x, double y, const QString &s, double pt, QColor colour = QColor())
    {
        QFont f = font(pt);
        p_.setFont(f);
        p_.setPen(colour.isValid() ? colour : ink_);
        p_.drawText(QPointF(x * PixelsPerMm, y * PixelsPerMm + QFontMetricsF(f).ascent()), s);
    }
    // Text centred in the box (x, y, w, h).
    void centred(double x, double y, double w, double h, const QString &s, double pt)
    {
        p_.setFont(font(pt));
        p_.setPen(ink_);
        p_.drawText(QRectF(x * PixelsPerMm, y * PixelsPerMm, w * PixelsPerMm, h * PixelsPerMm),
                    Qt::AlignCenter, s);
    }
    // Text set top to bottom, one character under the other.
    void vertical(double x, double y, const QString &s, double pt, double stepMm)
    {
        for (int i = 0; i < s.size(); ++i)
            text(x, y + i * stepMm, s.mid(i, 1), pt);
    }
    // A row of cells with a label in each, as the digit grid of the amount.
    void grid(double x, double y, double cellW, double headH, double cellH, const QStringList &heads)
    {
        const int n = int(heads.size());
        box(x, y, cellW * n, headH + cellH);
        line(x, y + headH, x + cellW * n, y + headH);
        for (int i = 1; i < n; ++i)
            line(x + cellW * i, y, x + cellW * i, y + headH + cellH, i % 3 == 0 ? 1.4 : 0.8);
        for (int i = 0; i < n; ++i)
            centred(x + cellW * i, y, cellW, headH, heads[i], 7.5);
    }

private:
    static QFont font(double pt)
    {
        QFont f(SongFace);
        f.setPixelSize(ptPx(pt));
        return f;
    }

    QImage image_;
    QColor ink_;
    QPainter p_;
};

// One item of a record: its name, where its editor lies (mm) and its font size.
struct Item {
    QString name;
    double x;
    double y;
    double w;
    int pt;
};

ItemRect itemRect(double x, double y, double w, int pt)
{
    return {px(x), px(y), px(w), ptPx(pt) + 6};
}

// Fills the payee or remitter group with the items, each printed and shown.
// dxMm moves every item sideways with its picture.
void putItems(TemplateRecord &rec, ItemGroup g, const QList<Item> &items, double dxMm = 0)
{
    const int flagBase = g == ItemGroup::Payee ? 0 : 30;
    for (int k = 1; k <= items.size(); ++k) {
        const Item &it = items[k - 1];
        rec.setName(g, k, it.name);
        rec.setRect(g, k, itemRect(it.x + dxMm, it.y, it.w, it.pt));
        rec.setFont(g, k, {ItemFace, it.pt});
        rec.setPrintFlag(flagBase + k, true);
    }
    rec.setCount(g, int(items.size()));
}

// Boxes of one character each, side by side from x.
void putBoxes(TemplateRecord &rec, ItemGroup g, int count, double x, double y, double stepMm,
              double boxW, double boxH, int pt)
{
    for (int k = 1; k <= count; ++k) {
        rec.setRect(g, k, {px(x + (k - 1) * stepMm), px(y), px(boxW), px(boxH)});
        rec.setFont(g, k, {ItemFace, pt});
    }
    rec.setCount(g, count);
}

TemplateRecord baseRecord(double widthMm, double heightMm)
{
    TemplateRecord rec;
    rec.setPaperWidth(qRound(widthMm * 10));
    rec.setPaperHeight(qRound(heightMm * 10));
    rec.setFeedDirection(1);
    rec.setLeftMargin(0);
    rec.setTopMargin(0);
    rec.setPrintFlag(63, true);
    rec.setCapitalBoxesFont(1, {ItemFace, 12});
    return rec;
}

struct Sample {
    QString bank;
    QString bill;
    QImage picture;
    TemplateRecord record;
};

// The stub of a cheque, left of the perforation at x = stub.
void drawStub(Sheet &s, const QString &kind, double stub, double H)
{
    s.text(6, 3, QStringLiteral("银行"), 9);
    s.text(6, 8, kind + QStringLiteral("存根"), 12);
    s.text(4, 15, QStringLiteral("支票号码"), 8);
    s.text(22, 15, QStringLiteral("No 00000000"), 8, QColor(170, 30, 30));
    s.text(4, 21, QStringLiteral("附加信息"), 8);
    s.line(4, 27, 58, 27, 0.6);
    s.line(4, 32, 58, 32, 0.6);
    s.text(4, 37, QStringLiteral("出票日期"), 8);
    s.text(31, 37, QStringLiteral("年"), 8);
    s.text(43, 37, QStringLiteral("月"), 8);
    s.text(55, 37, QStringLiteral("日"), 8);
    s.box(3, 43, 56, 24);
    s.line(3, 51, 59, 51);
    s.line(3, 59, 59, 59);
    s.text(4, 45.5, QStringLiteral("收款人："), 8);
    s.text(4, 53.5, QStringLiteral("金  额："), 8);
    s.text(4, 61.5, QStringLiteral("用  途："), 8);
    s.text(4, 71, QStringLiteral("单位主管"), 8);
    s.text(34, 71, QStringLiteral("会计"), 8);
    s.dashed(stub, 0, stub, H);

}

// The cheque: a stub on the left, the bill on the right, 240 × 80 mm; without
// the stub 180 × 80 mm. The cheques share the layout and differ in title and
// tint. Coordinates are those of the cheque with its stub.
Sample cheque(const QString &bill, const QString &kind, QColor paper, QColor ink, bool withStub)
{
    const double dx = withStub ? 0 : -60; // the bill without its stub moves left
    const double W = 240 + dx, H = 80;
    const double stub = 62;  // the perforation
    const double left = 70;  // the bill's printed fields start here
    const double right = 238;
    Sheet s(W, H, paper, ink);

    if (withStub)
        drawStub(s, kind, stub, H);
    s.shift(dx);
    // Bill.
    s.text(118, 3, QStringLiteral("银行  ") + kind, 16);
    s.text(196, 5, QStringLiteral("No 00000000"), 9, QColor(170, 30, 30));
    s.vertical(64.5, 16, QStringLiteral("付款期限自出票之日起十天"), 7, 5);
    s.box(68, 13, right - 68, 65, 1.4);
    s.text(left, 16, QStringLiteral("出票日期（大写）"), 9);
    // The capital date boxes before their 年, 月 and 日 hold the longest texts
    // of the date tables on screen: four characters, and three (壹拾贰).
    s.text(115.5, 16, QStringLiteral("年"), 9);
    s.text(135, 16, QStringLiteral("月"), 9);
    s.text(154.5, 16, QStringLiteral("日"), 9);
    s.text(165, 16, QStringLiteral("付款行名称："), 9);
    s.line(68, 22, right, 22);
    s.text(left, 24, QStringLiteral("收款人："), 9);
    s.text(165, 24, QStringLiteral("出票人账号："), 9);
    s.line(163, 13, 163, 30);
    s.line(68, 30, right, 30);
    s.text(left, 33, QStringLiteral("人民币"), 9);
    s.text(left, 38.5, QStringLiteral("（大写）"), 9);
    s.line(91, 30, 91, 46);
    s.grid(172, 30, 5.5, 5, 11,
           {"", "亿", "千", "百", "十", "万", "千", "百", "十", "元", "角", "分"});
    s.line(68, 46, right, 46);
    s.text(left, 48.5, QStringLiteral("用途"), 9);
    s.text(140, 48.5, QStringLiteral("密码"), 9);
    s.box(149, 47.5, 16 * 3.7, 6);
    for (int i = 1; i < 16; ++i)
        s.line(149 + i * 3.7, 47.5, 149 + i * 3.7, 53.5, 0.4);
    s.line(68, 55, right, 55);
    s.text(left, 58, QStringLiteral("上列款项请从"), 9);
    s.text(left, 63, QStringLiteral("我账户内支付"), 9);
    s.text(left, 71, QStringLiteral("出票人签章"), 9);
    s.text(170, 71, QStringLiteral("复核"), 9);
    s.text(200, 71, QStringLiteral("记账"), 9);

    TemplateRecord rec = baseRecord(W, H);
    QList<Item> payee = {
        {QStringLiteral("收款人全称"), 84, 23.5, 77, 11},
        {QStringLiteral("金额大写"), 93, 35, 77, 12},
    };
    if (withStub)
        payee << Item{QStringLiteral("金额"), 16, 52.5, 42, 10};
    payee << Item{QStringLiteral("用途"), 80, 48, 58, 11};
    QList<Item> remitter = {
        // Room right of 汇出银行 for its pick button, inside the picture.
        {QStringLiteral("汇出银行"), 186, 15.5, 46, 10},
        {QStringLiteral("汇出账号"), 186, 23.5, 46, 10},
        {QStringLiteral("年大写"), 96, 15.5, 19, 11},
        {QStringLiteral("月大写"), 119.5, 15.5, 15, 11},
        {QStringLiteral("日大写"), 139, 15.5, 15, 11},
    };
    if (withStub) {
        remitter << Item{QStringLiteral("年"), 19, 36.5, 11, 10}
                 << Item{QStringLiteral("月"), 35, 36.5, 7, 10}
                 << Item{QStringLiteral("日"), 47, 36.5, 7, 10};
    }
    putItems(rec, ItemGroup::Payee, payee, dx);
    putItems(rec, ItemGroup::Remitter, remitter, dx);
    rec.setPayeePickSetCount(1);
    rec.setPayeePickSetName(1, QStringLiteral("收款人全称"));
    rec.setRemitterPickSetCount(2);
    rec.setRemitterPickSetName(1, QStringLiteral("汇出银行"));
    rec.setRemitterPickSetName(2, QStringLiteral("汇出账号"));
    // Twelve digit boxes over the grid: the sign's column, then 亿 to 分.
    putBoxes(rec, ItemGroup::DigitBoxes1, 12, 172.6 + dx, 36.5, 5.5, 4.3, 7, 12);
    rec.setPrintFlag(61, true);
    putBoxes(rec, ItemGroup::PasswordBoxes1, 16, 149.2 + dx, 47.8, 3.7, 3.4, 5.4, 10);
    return {QStringLiteral("新版支票"), bill, s.finish(), rec};
}

// The back of a cheque: additional information and three endorsements.
Sample endorsement(QColor paper, QColor ink)
{
    const double W = 180, H = 80;
    Sheet s(W, H, paper, ink);
    s.box(3, 3, W - 6, H - 6, 1.4);
    s.line(40, 3, 40, H - 3);
    s.text(5, 5, QStringLiteral("附加信息："), 9);
    for (double y = 16; y < 72; y += 8)
        s.line(5, y, 38, y, 0.6);
    const double col = (W - 3 - 40) / 3;
    for (int c = 0; c < 3; ++c) {
        const double x = 40 + c * col;
        if (c > 0)
            s.line(x, 3, x, H - 3);
        s.text(x + 2, 5, QStringLiteral("被背书人"), 9);
        s.line(x + 2, 16, x + col - 2, 16, 0.6);
        s.text(x + col - 26, 52, QStringLiteral("背书人签章"), 9);
        s.text(x + col - 30, 68, QStringLiteral("年"), 9);
        s.text(x + col - 18, 68, QStringLiteral("月"), 9);
        s.text(x + col - 6, 68, QStringLiteral("日"), 9);
    }
    s.vertical(W - 1.8, 20, QStringLiteral("粘贴单处"), 6, 4);

    TemplateRecord rec = baseRecord(W, H);
    putItems(rec, ItemGroup::Payee,
             {
                 {QStringLiteral("被背书人"), 42, 10, 40, 11},
                 {QStringLiteral("附加信息"), 5, 11, 33, 10},
             });
    // The date of the first endorsement, before its printed 年, 月 and 日.
    const double yearLabel = 40 + col - 30;
    putItems(rec, ItemGroup::Remitter,
             {
                 {QStringLiteral("年"), yearLabel - 11, 67.5, 10.5, 10},
                 {QStringLiteral("月"), yearLabel + 4.5, 67.5, 7, 10},
                 {QStringLiteral("日"), yearLabel + 16.5, 67.5, 7, 10},
             });
    return {QStringLiteral("新版支票"), QStringLiteral("背书"), s.finish(), rec};
}

// The picture of the pick buttons: a magnifier, 16 × 16.
QImage magnifier()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.end();
    return img;
}

// The picture with every item of the record outlined, names written in.
QImage preview(const Sample &s)
{
    QImage img = s.picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    QFont f(SongFace);
    f.setPixelSize(10);
    p.setFont(f);
    for (ItemGroup g : AllItemGroups) {
        for (int k = 1; k <= s.record.count(g); ++k) {
            const ItemRect r = s.record.placedRect(g, k);
            p.setPen(QColor(220, 0, 0));
            p.drawRect(r.Left, r.Top, r.Width - 1, r.Height - 1);
            const QString label = TemplateRecord::hasNames(g) ? s.record.name(g, k) : QString::number(k);
            p.setPen(QColor(0, 0, 200));
            p.drawText(QRect(r.Left + 1, r.Top + 1, r.Width, r.Height), Qt::AlignLeft | Qt::AlignVCenter, label);
        }
    }
    p.end();
    return img;
}

bool saveSample(const AppDir &app, const Sample &s)
{
    const QString jpg = catalogue::templatePath(app, s.bank, s.bill, ".jpg");
    const QString dat = catalogue::templatePath(app, s.bank, s.bill, ".dat");
    QDir().mkpath(catalogue::bankFolder(app, s.bank));
    if (!s.picture.save(jpg, "JPG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(jpg));
        return false;
    }
    if (auto err = saveTemplateRecord(dat, s.record)) {
        std::fprintf(stderr, "%s\n", qPrintable(*err));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_samples <assets folder> [<preview folder>]\n");
        return 2;
    }
    const AppDir app(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(app.path("danju"));

    const Sample samples[] = {
        cheque(QStringLiteral("转账支票"), QStringLiteral("转账支票"), QColor(232, 244, 236),
               QColor(20, 90, 60), true),
        cheque(QStringLiteral("现金支票"), QStringLiteral("现金支票"), QColor(250, 238, 224),
               QColor(130, 60, 20), true),
        cheque(QStringLiteral("无存根支票"), QStringLiteral("转账支票"), QColor(232, 238, 248),
               QColor(30, 60, 120), false),
        endorsement(QColor(246, 246, 240), QColor(60, 60, 60)),
    };
    bool ok = true;
    for (const Sample &s : samples)
        ok = saveSample(app, s) && ok;
    if (argc == 3) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(folder);
        for (const Sample &s : samples)
            ok = preview(s).save(folder + '/' + s.bill + ".png") && ok;
    }
    if (auto err = catalogue::writeTemplateList(app)) {
        std::fprintf(stderr, "%s\n", qPrintable(*err));
        ok = false;
    }
    if (!magnifier().save(app.path("search.bmp"), "BMP")) {
        std::fprintf(stderr, "cannot write search.bmp\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
