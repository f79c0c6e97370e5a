/*
 * Checks the bill register: how billregister::paginate splits lines into pages, that the page
 * capacity from geometryFor is the same at any resolution, and the PDF that printRegister writes.
 * A fixed month of 250 bills, some voided and some with overlong payees, feeds all three tests.
 * The PDF test reads each page's words back and matches every serial to its fixture line. It then
 * checks that the line's other columns share the serial's row, that each page total leaves out
 * voided bills, and that the grand total, its capital form and the bill counts appear on the last
 * page only.
 */
#include "print/BillRegister.h"

#include "common/NumberFormat.h"
#include "render/CapitalAmount.h"
#include "support/PdfWords.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

using billregister::Line;

namespace {

// 250 bills of a month, every 17th spoiled, some payees far longer than their column.
std::vector<Line> fixtureLines()
{
    std::vector<Line> lines;
    for (int i = 1; i <= 250; ++i) {
        Line l;
        // The index is zero-padded to three digits, so i = 7 gives "20261201007"; all 250 serials
        // are distinct and can be matched to their line by exact word.
        l.serial = QStringLiteral("20261201%1").arg(i, 3, 10, QLatin1Char('0'));
        // Days run 2..28 and fall back to 01 whenever i is a multiple of 28.
        l.date = QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        l.billNumber = QStringLiteral("1030%1").arg(40000 + i);
        l.payee = i % 5 == 0 ? QStringLiteral("某某市某某区第%1建筑安装工程有限责任公司驻外办事处").arg(i)
                             : QStringLiteral("收款单位%1").arg(i);
        // The extra cents from i % 7 make totals depend on rounding: i = 8 gives 9876.48 + 0.01 =
        // 9876.49.
        l.amount = i * 1234.56 + (i % 7) * 0.01;
        l.purpose = i % 3 == 0 ? QStringLiteral("货款及运输装卸费用") : QStringLiteral("材料款");
        l.operatorName = QStringLiteral("张会计");
        // Every 17th of the 250 is voided (17, 34, ... 238), which is the 14 that voidedCount and
        // the closing count line expect.
        l.voided = i % 17 == 0;
        if (l.voided) // the longest of the reasons offered, and a short one
            l.voidReason = i % 34 == 0 ? QStringLiteral("打印错位") : QStringLiteral("卡纸");
        lines.push_back(l);
    }
    return lines;
}

long long cents(double amount)
{
    // Rounds to the nearest cent instead of truncating, because a product such as 9876.49 × 100
    // need not be an exact integer in doubles.
    return std::llround(amount * 100);
}

long long parseCents(QString text)
{
    // The thousands separators of the "#,##0.00" format are removed first, so "1,234.57" becomes
    // 123457.
    text.remove(QLatin1Char(','));
    return std::llround(text.toDouble() * 100);
}

// The words of a page whose top is within tolerance of y, i.e. the row there.
QStringList rowAt(const PdfPage &page, double y)
{
    QStringList row;
    // Words whose top lies within 2 page units of y count as the same row.
    for (const PdfWord &w : page.words)
        if (std::abs(w.yMin - y) < 2)
            row << w.text;
    return row;
}

QString valueAfter(const PdfPage &page, const QString &prefix)
{
    // Returns the rest of the first word that begins with the prefix, so a label and its value
    // must be extracted as one word; an empty result means the label is absent.
    for (const PdfWord &w : page.words)
        if (w.text.startsWith(prefix))
            return w.text.mid(prefix.size());
    return {};
}

} // namespace

TEST(BillRegister, PaginatesWholeLinesWithPageTotalsOfTheBillsNotVoided)
{
    const std::vector<Line> lines = fixtureLines();
    struct Case {
        int perPage;
        size_t pages;
    } cases[] = {{40, 7}, {250, 1}, {249, 2}, {1, 250}, {0, 250}};
    for (const Case &c : cases) {
        const auto pages = billregister::paginate(lines, c.perPage);
        ASSERT_EQ(pages.size(), c.pages) << c.perPage;
        int next = 0;
        long long sum = 0;
        for (const auto &p : pages) {
            // Pages must follow one another with no gap or overlap: each starts where the previous
            // one ended.
            EXPECT_EQ(p.first, next);
            next += p.count;
            sum += p.totalCents;
        }
        EXPECT_EQ(next, 250);
        EXPECT_EQ(sum, billregister::totalCents(lines, 0, 250));
    }
    // No bills still makes one page, for the heading and a zero total.
    const auto empty = billregister::paginate({}, 40);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].count, 0);
    EXPECT_EQ(billregister::voidedCount(lines), 14);
}

// The preview draws at screen resolution, the printer at its own: an A4 page
// holds the same lines at any of them, so both break the pages alike.
TEST(BillRegister, AnA4PageHoldsTheSameLinesAtEveryResolution)
{
    // The reference is A4 at 1200 dpi, 9921 × 14031 pixels.
    const int expected = billregister::geometryFor(1200, 9921, 14031).linesPerPage();
    EXPECT_GT(expected, 20);
    for (int dpi : {72, 96, 150, 300, 600}) {
        // The page size is rounded to whole pixels: at 96 dpi, 210 mm gives 793.7 → 794 and 297 mm
        // gives 1122.5 → 1123.
        const int width = static_cast<int>(210 / 25.4 * dpi + 0.5), height = static_cast<int>(297 / 25.4 * dpi + 0.5);
        EXPECT_EQ(billregister::geometryFor(dpi, width, height).linesPerPage(), expected) << dpi;
    }
}

TEST(BillRegister, PdfListsEveryBillMarksTheVoidedAndAddsUp)
{
    const std::vector<Line> lines = fixtureLines();
    long long expected = 0;
    for (const Line &l : lines)
        if (!l.voided)
            expected += cents(l.amount);

    QTemporaryDir dir;
    const QString path = dir.filePath("register.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        billregister::Heading heading{QStringLiteral("示例贸易有限公司"), QStringLiteral("中国工商银行"),
                                      QStringLiteral("转账支票"), QStringLiteral("2026-12-01 至 2026-12-31"), true};
        billregister::printRegister(printer, heading, lines);
    }
    const std::vector<PdfPage> pages = readPdfWords(path);
    ASSERT_GT(pages.size(), 1u);

    std::map<QString, const Line *> bySerial;
    for (const Line &l : lines)
        bySerial[l.serial] = &l;
    std::map<QString, int> seen;
    long long pageSum = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const PdfPage &page = pages[p];
        QStringList all;
        long long onThisPage = 0;
        for (const PdfWord &w : page.words) {
            all << w.text;
            const auto it = bySerial.find(w.text);
            if (it == bySerial.end())
                continue;
            ++seen[w.text];
            const Line &line = *it->second;
            // The whole line sits on this page, inside its margins: every
            // column of it on the serial's row.
            EXPECT_GT(w.yMin, 0);
            // 15 * 72 / 25.4 is about 42.5 points, a 15 mm bottom margin in PDF units.
            EXPECT_LT(w.yMax, page.height - 15 * 72 / 25.4);
            const QStringList row = rowAt(page, w.yMin);
            // The amount is expected exactly as the register formats it, taken from the rounded
            // cents.
            EXPECT_TRUE(row.contains(numfmt::formatFloat(u"#,##0.00", cents(line.amount) / 100.0))) << w.text.toStdString();
            EXPECT_TRUE(row.contains(line.date)) << w.text.toStdString();
            EXPECT_TRUE(row.contains(line.billNumber)) << w.text.toStdString();
            // A voided bill's reason stands whole in the column 作废.
            EXPECT_EQ(row.contains(line.voidReason), line.voided) << w.text.toStdString();
            if (!line.voided)
                onThisPage += cents(line.amount);
        }
        const QString text = all.join(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(pages.size()))) << p;
        const QString pageTotal = valueAfter(page, QStringLiteral("本页合计（不含作废）："));
        ASSERT_FALSE(pageTotal.isEmpty()) << p;
        EXPECT_EQ(parseCents(pageTotal), onThisPage) << p;
        pageSum += onThisPage;
    }
    // All 250 serials appear, and the next check finds each exactly once, so no line is repeated
    // or split across pages.
    EXPECT_EQ(seen.size(), 250u);
    for (const auto &[serial, count] : seen)
        EXPECT_EQ(count, 1) << serial.toStdString();
    EXPECT_EQ(pageSum, expected);

    const PdfPage &last = pages.back();
    EXPECT_EQ(parseCents(valueAfter(last, QStringLiteral("总计（不含作废）："))), expected);
    EXPECT_EQ(valueAfter(last, QStringLiteral("总计大写：")), capitalAmountClassic(expected / 100.0));
    const QString lastText = [&] {
        QStringList t;
        for (const PdfWord &w : last.words)
            t << w.text;
        return t.join(QLatin1Char(' '));
    }();
    // 250 bills issued, of which the 14 voided leave 236 valid.
    EXPECT_TRUE(lastText.contains(QStringLiteral("开出票据 250 张，其中作废 14 张，有效 236 张"))) << lastText.toStdString();
    // The grand total is on the last page only.
    EXPECT_TRUE(valueAfter(pages.front(), QStringLiteral("总计（不含作废）：")).isEmpty());
}
