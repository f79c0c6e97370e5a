// The printed bill, the screen and the record say the same thing: the date
// however it was set, the ink whatever was printed before, the amount however
// the bill was filled, the whole bill on the paper the dialog offers.
#include "app/AppRun.h"
#include "app/Widgets.h"
#include "editor/BillCanvas.h"
#include "editor/ItemEdit.h"
#include "filling/BillBoxes.h"
#include "print/PreviewRules.h"
#include "print/PrintPreviewWindow.h"
#include "render/DateRender.h"
#include "support/PdfWords.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList DateItems = {"年", "月", "日", "年大写", "月大写", "日大写"};

struct PrintedBill : ::testing::Test, AppRun {
    MainWindow *w = nullptr;
    QString pdf;

    void SetUp() override
    {
        w = &start();
        prompter.shown.clear(); // the start-up windows
        pdf = dir.path("bill.pdf");
        printToPdf(pdf);
    }
    static QStringList words(const QString &file)
    {
        QStringList texts;
        for (const PdfPage &page : readPdfWords(file))
            for (const PdfWord &word : page.words)
                texts << word.text;
        return texts;
    }
    // The date items of the bill on screen, by name, for those it shows.
    QMap<QString, QString> dateItemsShown() const
    {
        QMap<QString, QString> shown;
        for (ItemEdit *e : w->canvas().editors(ItemGroup::Remitter))
            if (DateItems.contains(filling::hintOf(e)) && e->isVisibleTo(w->billPanel))
                shown.insert(filling::hintOf(e), e->text());
        return shown;
    }
};

// How a clerk may set the month and the day of the bill date.
enum class DateEntry { TypedThenTab, TypedThenEnter, TypedThenPrintAtOnce, ArrowKeys, Wheel };

void setSpinner(UpDownSpinBox *spin, int value, DateEntry how)
{
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    switch (how) {
    case DateEntry::TypedThenTab:
    case DateEntry::TypedThenEnter:
    case DateEntry::TypedThenPrintAtOnce:
        spin->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value));
        if (how == DateEntry::TypedThenTab)
            QTest::keyClick(spin, Qt::Key_Tab);
        else if (how == DateEntry::TypedThenEnter)
            QTest::keyClick(spin, Qt::Key_Return);
        break;
    case DateEntry::ArrowKeys:
        while (spin->value() != value)
            QTest::keyClick(spin, spin->value() < value ? Qt::Key_Up : Qt::Key_Down);
        break;
    case DateEntry::Wheel:
        while (spin->value() != value) {
            const int delta = spin->value() < value ? 120 : -120;
            const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
            QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(spin, &wheel);
        }
        break;
    }
}

class TypedDate : public PrintedBill, public ::testing::WithParamInterface<DateEntry> {};

TEST_P(TypedDate, TheBillPrintsAndTheRecordKeepsTheDateInTheBoxes)
{
    w->command("自动设置打印机")->trigger();
    typeBill("甲公司", "1200.5");
    // A month and day the bill does not show yet.
    const QDate today = QDate::currentDate();
    const int month = today.month() % 12 + 1;
    const int day = today.day() == 20 ? 21 : 20;
    const QMap<QString, QString> before = dateItemsShown();
    ASSERT_FALSE(before.isEmpty()) << "the shipped cheque shows its date";

    setSpinner(w->monthBox, month, GetParam());
    setSpinner(w->dayBox, day, GetParam());
    if (GetParam() == DateEntry::TypedThenPrintAtOnce)
        w->printBillButton->click(); // the tool bar's 打印 takes no focus from the box
    else
        w->printCurrentBill();
    EXPECT_TRUE(prompter.all().isEmpty()) << prompter.all().join('|').toStdString();

    // Every date item the bill shows says the date in the boxes...
    const render::DateItemTexts expected = render::dateItemTexts(
        DateItems, today.year(), month, day, render::DateEvent::NewBill, w->capitalDateTables());
    const QMap<QString, QString> shown = dateItemsShown();
    const QStringList printed = words(pdf);
    for (const auto &[index, text] : expected.texts) {
        const QString &name = DateItems[index];
        if (!shown.contains(name))
            continue;
        EXPECT_EQ(shown[name], text) << name.toStdString();
        EXPECT_TRUE(printed.contains(text)) << name.toStdString() << " " << text.toStdString() << " not in "
                                            << printed.join(' ').toStdString();
    }
    // ... and so does the record, with a serial of that date.
    store::Dataset &records = data.printRecords;
    ASSERT_EQ(records.recordCount(), 1);
    const QDate date(today.year(), month, day);
    EXPECT_EQ(records.text("年月日"), date.toString("yyyy-MM-dd"));
    EXPECT_TRUE(records.text("打印序号").startsWith(date.toString("yyyyMMdd_"))) << records.text("打印序号").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWayIntoTheBoxes, TypedDate,
                         ::testing::Values(DateEntry::TypedThenTab, DateEntry::TypedThenEnter,
                                           DateEntry::TypedThenPrintAtOnce, DateEntry::ArrowKeys, DateEntry::Wheel));

TEST(PrintedBillDate, ANewBillIsDatedOnceAndSaysSoOnce)
{
    // A year table that stops at 2002: today's year has no capitals.
    AppRun run;
    QFile years(run.dir.path("set/year.list"));
    ASSERT_TRUE(years.open(QIODevice::WriteOnly | QIODevice::Truncate));
    years.write(QStringEncoder("GBK").encode(QStringLiteral("贰零零贰\r\n")));
    years.close();
    MainWindow &w = run.start();
    w.yearBox->setValue(2002);
    run.prompter.shown.clear();

    // 新票据 sets the boxes to today and dates the bill once: one word of the
    // missing capitals, not one more for each box it set.
    w.newBillButton->click();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QDate(w.yearBox->value(), w.monthBox->value(), w.dayBox->value()), today);
    EXPECT_EQ(run.prompter.all().size(), 1) << run.prompter.all().join('|').toStdString();
    EXPECT_TRUE(run.prompter.all().value(0).contains("年大写表"));
}

// Pixels of a rendered page: ink that is not grey, and ink at all.
struct Ink {
    int coloured = 0, dark = 0;
};
Ink inkOf(const QImage &page)
{
    Ink ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                ++ink.coloured;
            if (c.red() < 128 && c.green() < 128 && c.blue() < 128)
                ++ink.dark;
        }
    return ink;
}

TEST_F(PrintedBill, ABillAfterTheCalibrationPageIsBlackAndItsCopyIsWhatWasPrinted)
{
    w->command("自动设置打印机")->trigger();
    w->command("打印时保存PDF副本")->trigger();
    w->command("打印校准页")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(inkOf(renderPdfPage(pdf, 50)).coloured, 0) << "the calibration page frames in blue";

    const QString bill = dir.path("after-calibration.pdf");
    w->printer().setOutputFileName(bill);
    typeBill("甲公司", "1200.5");
    w->printCurrentBill();
    EXPECT_TRUE(prompter.all().isEmpty()) << prompter.all().join('|').toStdString();
    // ZP_SNAPSHOT=prefix keeps the printed page for a look by eye.
    if (qEnvironmentVariableIsSet("ZP_SNAPSHOT"))
        QFile::copy(bill, qEnvironmentVariable("ZP_SNAPSHOT") + "bill.pdf");
    const Ink ink = inkOf(renderPdfPage(bill, 100));
    EXPECT_GT(ink.dark, 0);
    EXPECT_EQ(ink.coloured, 0) << "every glyph black";

    // The copy in archive/ holds the same words at the same places on the same page.
    const QString serial = data.printRecords.text("打印序号");
    const QString copy = dir.path(QStringLiteral("archive/%1/%2/%3.pdf").arg(serial.left(4), serial.mid(4, 2), serial));
    const auto paper = readPdfWords(bill), kept = readPdfWords(copy);
    ASSERT_EQ(paper.size(), 1u);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0].width, paper[0].width, 0.01);
    EXPECT_NEAR(kept[0].height, paper[0].height, 0.01);
    ASSERT_EQ(kept[0].words.size(), paper[0].words.size());
    for (std::size_t i = 0; i < paper[0].words.size(); ++i) {
        EXPECT_EQ(kept[0].words[i].text, paper[0].words[i].text);
        EXPECT_NEAR(kept[0].words[i].xMin, paper[0].words[i].xMin, 0.01);
        EXPECT_NEAR(kept[0].words[i].yMin, paper[0].words[i].yMin, 0.01);
    }
}

TEST_F(PrintedBill, TheAmountItemShowsThousandsAndCentsHoweverTheBillWasFilled)
{
    w->command("自动设置打印机")->trigger();
    w->command("打印时保存PDF副本")->trigger();
    // Typed amount, and what its 金额 item shows when typed.
    const QStringList names = {"甲公司", "乙公司", "丙公司"}, typed = {"1200.5", "8000", "0.3"},
                      shown = {"1,200.50", "8,000.00", "0.30"};
    for (int b = 0; b < names.size(); ++b) {
        typeBill(names[b], typed[b]);
        ASSERT_EQ(payee("金额")->text(), shown[b]);
        w->saveTemplateButton->click();
    }
    store::Dataset &records = data.printRecords;
    ASSERT_EQ(records.recordCount(), 3);

    // Shown again from its record, as typed.
    for (int i = 1; i <= 3; ++i) {
        records.moveTo(i);
        const int b = names.indexOf(payee("收款人全称")->text());
        ASSERT_GE(b, 0);
        EXPECT_EQ(payee("金额")->text(), shown[b]) << i;
    }

    // 打印全部 refills every bill from its record: each prints as typed.
    w->printAll();
    EXPECT_TRUE(prompter.texts("error").isEmpty() && prompter.texts("message").isEmpty())
        << prompter.all().join('|').toStdString();
    for (int i = 1; i <= 3; ++i) {
        records.moveTo(i);
        const QString serial = records.text("打印序号");
        const QString copy = dir.path(QStringLiteral("archive/%1/%2/%3.pdf").arg(serial.left(4), serial.mid(4, 2), serial));
        const QStringList printed = words(copy);
        const int b = names.indexOf(records.text("收款人全称"));
        EXPECT_TRUE(printed.contains(shown[b])) << shown[b].toStdString() << " not in " << printed.join(' ').toStdString();
    }
    EXPECT_TRUE(words(pdf).contains(payee("金额")->text())) << "the last bill printed as shown";
}

TEST_F(PrintedBill, ThePrinterDialogOffersTheTemplatesPaperAndAcceptingItPrintsTheWholeBill)
{
    ASSERT_FALSE(w->record().autoSetPrinter()) << "as shipped";
    QPageLayout offered;
    prompter.printerDialog = [&](QPrinter &printer) { offered = printer.pageLayout(); };
    prompter.printerAccepted = true;
    typeBill("甲公司", "1234.56");
    w->printCurrentBill();
    ASSERT_EQ(prompter.texts("printer").size(), 1);
    EXPECT_TRUE(prompter.texts("ask").isEmpty()) << "nothing cut: " << prompter.texts("ask").join('|').toStdString();
    // The 240 mm cheque on its own paper, lying as the automatic set-up lays it.
    const QSizeF page = offered.fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(page.width(), w->record().paperWidth() / 10.0, 0.5);
    EXPECT_NEAR(page.height(), w->record().paperHeight() / 10.0, 0.5);
    const auto pages = readPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width * 25.4 / 72, 240, 0.5);
    QString digits;
    for (const QString &word : words(pdf))
        if (word.size() == 1 && word[0].isDigit())
            digits += word;
    EXPECT_TRUE(digits.contains("123456")) << digits.toStdString();
    EXPECT_EQ(data.printRecords.recordCount(), 1);
}

TEST_F(PrintedBill, ThePreviewOpensOnTheChequeFittedToTheWindow)
{
    typeBill("甲公司", "1234.56");
    bool looked = false;
    prompter.dialogs.push_back([&](QDialog &d) {
        auto &preview = static_cast<PrintPreviewWindow &>(d);
        preview.show();
        QApplication::processEvents();
        looked = true;
        // The 240 mm cheque does not fit A4: it shows on its own paper.
        EXPECT_EQ(preview.sheet()->sheetTenths(), QSize(w->record().paperWidth(), w->record().paperHeight()));
        EXPECT_EQ(preview.chosenFeed(), openingFeedPicture(w->record().feedDirection()));
        const QSize sheet = preview.sheet()->size();
        EXPECT_GE(sheet.width(), 400) << "readable on an 800-pixel screen";
        EXPECT_LE(sheet.width(), preview.findChild<QScrollArea *>("sheetScroll")->viewport()->width());
        const QImage shot = preview.sheet()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += qGray(shot.pixel(x, y)) < 128;
        EXPECT_GT(ink, 200) << "the cheque's texts";
        if (qEnvironmentVariableIsSet("ZP_SNAPSHOT"))
            preview.grab().save(qEnvironmentVariable("ZP_SNAPSHOT") + "preview.png");
        return QDialog::Accepted;
    });
    w->command("打印预览")->trigger();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(prompter.texts("ask").isEmpty() && prompter.texts("error").isEmpty())
        << prompter.all().join('|').toStdString();
}

} // namespace
