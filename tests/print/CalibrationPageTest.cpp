#include "print/CalibrationPage.h"

#include "support/PdfWords.h"

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

BillItem item(int left, int top, int width, const QString &name = {}, bool visible = true)
{
    BillItem it;
    it.rect = QRect(left, top, width, 21);
    it.font = QFont("AR PL UMing CN");
    it.font.setPointSize(12);
    it.name = name;
    it.visible = visible;
    return it;
}

// A bill with no text at all: the page frames its items all the same.
BillContent emptyBill()
{
    BillContent bill;
    bill.items(ItemGroup::Payee) = {item(378, 189, 189, "收款人全称"), item(10, 10, 100, "打印序号"),
                                  item(10, 60, 100, "用途", false)};
    bill.items(ItemGroup::DigitBoxes1) = {item(500, 100, 19), item(519, 100, 19)};
    bill.items(ItemGroup::CapitalBoxes) = {item(100, 250, 19)};
    return bill;
}

TEST(CalibrationPage, FramesEveryPrintableItemWhereTheBillPrintsIt)
{
    const auto mapping = DeviceMapping::printer(600, 600, 0, 0);
    const auto frames = calibrationFrames(emptyBill(), mapping);
    QStringList names;
    for (const auto &f : frames)
        names << f.name;
    // Data-only and hidden items print nothing, so they get no frame.
    EXPECT_EQ(names, (QStringList{"收款人全称", "1", "2", "1"}));
    // 378 px is 100 mm: 2367 device pixels at 600 dpi; 189 px more is 50 mm.
    EXPECT_EQ(frames[0].box.topLeft(), QPoint(2367, 1183));
    EXPECT_EQ(frames[0].box.right() + 1, mapping.toDeviceX(150));
    // Neighbouring boxes meet without a gap or an overlap.
    EXPECT_EQ(frames[1].box.right() + 1, frames[2].box.left());
}

TEST(CalibrationPage, PdfNamesAndGridLandWhereTheMappingPutsThem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("calibration.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QSizeF(171, 80), QPageSize::Millimeter, "Bill", QPageSize::ExactMatch));
    const int ml = 50, mt = -20;
    ASSERT_NO_THROW(printCalibrationPage(printer, emptyBill(), ml, mt));

    const auto pages = readPdfWords(file);
    ASSERT_EQ(pages.size(), 1u);
    auto find = [&](const QString &text) -> const PdfWord * {
        for (const auto &w : pages[0].words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    // Template millimetres to points: 7.1/180 inch each.
    auto pt = [](double mm) { return mm * 7.1 / 180 * 72; };
    const struct {
        const char *text;
        double xMm, yMm;
    } expects[] = {
        {"收款人全称", ml / 10.0 + 378 / 3.78, mt / 10.0 + 189 / 3.78},
        {"2", ml / 10.0 + 519 / 3.78, mt / 10.0 + 100 / 3.78},
        // Grid numbers half a millimetre right of their line, 3 mm down.
        {"10", 10.5, 3},
        {"100", 100.5, 3},
        {"160", 160.5, 3},
    };
    for (const auto &e : expects) {
        const PdfWord *w = find(QString::fromUtf8(e.text));
        QStringList seen;
        for (const auto &pw : pages[0].words)
            seen << pw.text;
        ASSERT_NE(w, nullptr) << e.text << " among " << seen.join(" ").toStdString();
        EXPECT_NEAR(w->xMin * MmPerPoint, pt(e.xMm) * MmPerPoint, 0.2) << e.text;
        EXPECT_NEAR(w->yMin * MmPerPoint, pt(e.yMm) * MmPerPoint, 0.2) << e.text;
    }
    // The left edge is numbered too (the page is 80 mm high): 20 mm stands twice, 80 mm only across.
    auto count = [&](const QString &text) {
        return std::count_if(pages[0].words.begin(), pages[0].words.end(),
                             [&](const PdfWord &w) { return w.text == text; });
    };
    EXPECT_EQ(count("20"), 2);
    EXPECT_EQ(count("80"), 1);
    EXPECT_EQ(find("打印序号"), nullptr);
    EXPECT_EQ(find("用途"), nullptr);
}

} // namespace
