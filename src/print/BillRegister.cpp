#include "print/BillRegister.h"

#include "common/CommandError.h"
#include "common/Fonts.h"
#include "common/NumberFormat.h"
#include "print/PrintEngine.h"
#include "render/CapitalAmount.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace billregister {

namespace {

constexpr double MarginMm = 15;
constexpr double LineMm = 6;
constexpr int TextPoints = 9;
constexpr int TitlePoints = 14;
constexpr double TitleMm = 10;
constexpr int FooterLines = 5;

struct Column {
    QString head;
    double widthMm;
    Qt::Alignment align;
};

// The columns across the 180 mm between the margins; without 票据号码 its room
// goes to the payee, the text most often long.
std::vector<Column> columns(bool hasBillNumber)
{
    std::vector<Column> c{{QStringLiteral("打印序号"), 27, Qt::AlignLeft},
                          {QStringLiteral("年月日"), 20, Qt::AlignLeft},
                          {QStringLiteral("票据号码"), 22, Qt::AlignLeft},
                          {QStringLiteral("收款人全称"), 36, Qt::AlignLeft},
                          {QStringLiteral("金额"), 24, Qt::AlignRight},
                          {QStringLiteral("用途"), 20, Qt::AlignLeft},
                          {QStringLiteral("操作员"), 12, Qt::AlignLeft},
                          {QStringLiteral("作废"), 19, Qt::AlignLeft}};
    if (!hasBillNumber) {
        c[3].widthMm += c[2].widthMm;
        c.erase(c.begin() + 2);
    }
    return c;
}

QStringList cells(const Line &line, bool hasBillNumber)
{
    QStringList t{line.serial, line.date};
    if (hasBillNumber)
        t << line.billNumber;
    t << line.payee << moneyText(std::llround(line.amount * 100)) << line.purpose << line.operatorName
      << (line.voided ? (line.voidReason.isEmpty() ? QStringLiteral("作废") : line.voidReason) : QString());
    return t;
}

int toPixels(double mm, int dpi)
{
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

QFont registerFont(int points, bool bold = false)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(points);
    font.setBold(bold);
    // Without kerning a text of ASCII characters is as wide as its
    // characters together, which TextWidths relies on.
    font.setKerning(false);
    return font;
}

// The widths of the table's texts, measured only where needed, since
// measuring costs about as much as drawing: a text of ASCII characters (the
// serials, dates, numbers and amounts) is the sum of its characters' widths;
// a text that cannot be wider than its room is not measured at all; one that
// comes again (a purpose, an operator, a reason) is measured once.
class TextWidths {
public:
    explicit TextWidths(const QFontMetrics &metrics) : metrics_(metrics), widest_(metrics.maxWidth())
    {
        ascii_.fill(-1);
    }
    // The width of the text, or nothing when it surely fits in room.
    std::optional<int> widthUnlessItFits(const QString &text, int room)
    {
        long long bound = 0;
        bool asciiOnly = true;
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                int &w = ascii_[c.unicode()];
                if (w < 0)
                    w = metrics_.horizontalAdvance(c);
                bound += w;
            } else {
                bound += widest_;
                asciiOnly = false;
            }
        }
        if (asciiOnly)
            return int(bound);
        if (bound <= room)
            return std::nullopt;
        return width(text);
    }
    int width(const QString &text)
    {
        auto it = seen_.find(text);
        if (it == seen_.end())
            it = seen_.insert(text, metrics_.horizontalAdvance(text));
        return *it;
    }

private:
    const QFontMetrics &metrics_;
    const int widest_;
    std::array<int, 128> ascii_{};
    QHash<QString, int> seen_;
};

QString capitalText(long long cents)
{
    try {
        return capitalAmountClassic(static_cast<double>(cents) / 100);
    } catch (const CommandError &) {
        // An amount beyond the capitals (a billion or more) keeps its figures only.
        return QString();
    }
}

} // namespace

long long totalCents(const std::vector<Line> &lines, int first, int count)
{
    long long cents = 0;
    for (int i = first; i < first + count; ++i)
        if (!lines[i].voided)
            cents += std::llround(lines[i].amount * 100);
    return cents;
}

int voidedCount(const std::vector<Line> &lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l.voided; }));
}

std::vector<Page> paginate(const std::vector<Line> &lines, int linesPerPage)
{
    const int perPage = std::max(1, linesPerPage);
    const int n = static_cast<int>(lines.size());
    std::vector<Page> pages;
    for (int first = 0; first < n || pages.empty(); first += perPage) {
        const int count = std::min(perPage, n - first);
        pages.push_back({first, std::max(0, count), totalCents(lines, first, std::max(0, count))});
        if (n == 0)
            break;
    }
    return pages;
}

int Geometry::linesPerPage() const
{
    // Counted in millimetres, not in rounded device pixels, so the preview on
    // screen breaks the pages where the printer does.
    const double pageMm = pageHeight * 25.4 / std::max(1, dpi);
    const double fixedMm = 2 * MarginMm + TitleMm + 2 * LineMm + FooterLines * LineMm;
    const int byMm = static_cast<int>(std::floor((pageMm - fixedMm) / LineMm + 1e-6));
    // Never more than the rounded pixels leave room for.
    const int byPixels = (pageHeight - 2 * margin - titleHeight - footerHeight) / std::max(1, lineHeight);
    return std::max(1, std::min(byMm, byPixels));
}

Geometry geometryFor(int dpi, int pageWidth, int pageHeight)
{
    Geometry g;
    g.dpi = dpi;
    g.pageWidth = pageWidth;
    g.pageHeight = pageHeight;
    g.margin = toPixels(MarginMm, dpi);
    g.lineHeight = toPixels(LineMm, dpi);
    // Two title lines, then the column heads.
    g.titleHeight = toPixels(TitleMm, dpi) + 2 * g.lineHeight;
    // The page total, the grand total in figures and capitals, the counts, the
    // page number.
    g.footerHeight = FooterLines * g.lineHeight;
    return g;
}

QString moneyText(long long cents)
{
    return numfmt::formatFloat(u"#,##0.00", static_cast<double>(cents) / 100);
}

void paintPage(QPainter &painter, const Geometry &g, const Heading &heading, const std::vector<Line> &lines,
               const std::vector<Page> &pages, int pageIndex)
{
    const Page &page = pages[pageIndex];
    const int left = g.margin, right = g.pageWidth - g.margin, width = right - left;
    const int pad = toPixels(1, g.dpi);
    int y = g.margin;

    painter.setFont(registerFont(TitlePoints, true));
    const QString company = heading.company.isEmpty() ? QString() : heading.company + QLatin1Char(' ');
    painter.drawText(QRect(left, y, width, toPixels(TitleMm, g.dpi)), Qt::AlignHCenter | Qt::AlignVCenter,
                     company + QStringLiteral("票据登记簿"));
    y += toPixels(TitleMm, g.dpi);

    const QFont text = registerFont(TextPoints);
    painter.setFont(text);
    const QFontMetrics metrics(text, painter.device());
    const QString sub = QStringLiteral("银行：%1    票据：%2    期间：%3").arg(heading.bank, heading.billType, heading.period);
    painter.drawText(QRect(left, y, width, g.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(sub, Qt::ElideRight, width));
    y += g.lineHeight;

    const std::vector<Column> cols = columns(heading.hasBillNumber);
    std::vector<int> xs{left};
    for (const Column &c : cols)
        xs.push_back(xs.back() + toPixels(c.widthMm, g.dpi));
    xs.back() = right;

    // Texts are drawn at a point on a baseline centred in the row: a text
    // too wide for its column is elided, so nothing reaches the next column
    // and no line grows taller than its row.
    const int baseline = (g.lineHeight + metrics.ascent() - metrics.descent()) / 2;
    TextWidths widths(metrics);
    auto drawRow = [&](const QStringList &texts) {
        for (size_t c = 0; c < cols.size(); ++c) {
            const int w = xs[c + 1] - xs[c] - 2 * pad;
            QString t = texts[static_cast<int>(c)];
            if (t.isEmpty())
                continue;
            std::optional<int> advance = widths.widthUnlessItFits(t, w);
            if (advance && *advance > w) {
                t = metrics.elidedText(t, Qt::ElideRight, w);
                advance = metrics.horizontalAdvance(t);
            }
            int x = xs[c] + pad;
            if (cols[c].align & Qt::AlignRight)
                x = xs[c + 1] - pad - (advance ? *advance : widths.width(t));
            painter.drawText(x, y + baseline, t);
        }
        y += g.lineHeight;
    };

    QStringList heads;
    for (const Column &c : cols)
        heads << c.head;
    const int tableTop = y;
    drawRow(heads);
    painter.drawLine(left, y, right, y);
    for (int i = page.first; i < page.first + page.count; ++i)
        drawRow(cells(lines[i], heading.hasBillNumber));
    painter.drawLine(left, tableTop, right, tableTop);
    painter.drawLine(left, y, right, y);

    const auto footLine = [&](const QString &t) {
        painter.drawText(QRect(left, y, width, g.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(t, Qt::ElideRight, width));
        y += g.lineHeight;
    };
    footLine(QStringLiteral("本页合计（不含作废）：%1").arg(moneyText(page.totalCents)));
    if (pageIndex + 1 == static_cast<int>(pages.size())) {
        const long long grand = totalCents(lines, 0, static_cast<int>(lines.size()));
        footLine(QStringLiteral("总计（不含作废）：%1").arg(moneyText(grand)));
        footLine(QStringLiteral("总计大写：%1").arg(capitalText(grand)));
        const int voided = voidedCount(lines);
        footLine(QStringLiteral("开出票据 %1 张，其中作废 %2 张，有效 %3 张")
                     .arg(lines.size())
                     .arg(voided)
                     .arg(static_cast<int>(lines.size()) - voided));
    }
    painter.drawText(QRect(left, g.pageHeight - g.margin - g.lineHeight, width, g.lineHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("第 %1 页 共 %2 页").arg(pageIndex + 1).arg(pages.size()));
}

void printRegister(QPrinter &printer, const Heading &heading, const std::vector<Line> &lines)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    usePrintableArea(printer);
    const Geometry g = geometryFor(printer.resolution(), printer.width(), printer.height());
    const std::vector<Page> pages = paginate(lines, g.linesPerPage());
    QPainter painter;
    if (!painter.begin(&printer))
        throw CommandError(QStringLiteral("打印机错误：无法开始打印 %1").arg(printer.printerName()));
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0 && !printer.newPage())
            throw CommandError(QStringLiteral("打印机错误：无法换页 %1").arg(printer.printerName()));
        startPage(painter);
        paintPage(painter, g, heading, lines, pages, static_cast<int>(p));
    }
    if (!painter.end())
        throw CommandError(QStringLiteral("打印机错误：打印未能完成 %1").arg(printer.printerName()));
}

} // namespace billregister
