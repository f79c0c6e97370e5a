// The real printer dialog keeps the paper the program set the printer up with,
// unless the operator chose another in it.
#include "app/WidgetPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs step on the modal window open once the event loop turns.
void whenOpen(const std::function<void(QDialog &)> &step)
{
    // The 200 ms delay lets the caller enter the modal dialog's own event loop first, so the
    // lambda runs inside it. Only a visible dialog that is also the active modal widget counts, so
    // a nested Properties window is chosen over the print dialog beneath it.
    QTimer::singleShot(200, [step] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d == QApplication::activeModalWidget()) {
                step(*d);
                return;
            }
        // With no modal dialog up when the timer fires, the step never runs and the failure is
        // recorded instead.
        ADD_FAILURE() << "no dialog open";
    });
}

struct Case {
    const char *what;
    std::function<void(QDialog &)> operatorDoes;
    bool accepted;
    QString paper; // the page size's name afterwards
    QPageLayout::Orientation orientation;
};

TEST(PrinterDialog, KeepsTheProgramsPaperUnlessTheOperatorChoseOne)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows' printer dialog is the system's own window, not Qt widgets a test can press";
#endif
    // ExactMatch keeps the 101.6 × 240 mm size from being snapped to a nearby standard size, so
    // its name afterwards shows whether the dialog kept it.
    const QPageSize cheque(QSizeF(101.6, 240), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const Case cases[] = {
        {"accepted as it opened", [](QDialog &d) { d.accept(); }, true, cheque.name(), QPageLayout::Landscape},
        {"cancelled", [](QDialog &d) { d.reject(); }, false, cheque.name(), QPageLayout::Landscape},
        {"A5 chosen under Properties",
         [](QDialog &d) {
             auto *properties = d.findChild<QPushButton *>("properties");
             // A missing or disabled button fails the case and rejects the dialog, so setupPrinter
             // still returns.
             if (!properties || !properties->isEnabled()) {
                 ADD_FAILURE() << "no Properties button";
                 d.reject();
                 return;
             }
             // This is armed before the click because click() opens the properties window modally
             // and blocks until it closes.
             whenOpen([&d](QDialog &window) {
                 auto *sizes = window.findChild<QComboBox *>("pageSizeCombo");
                 EXPECT_TRUE(sizes);
                 if (sizes)
                     sizes->setCurrentIndex(sizes->findText("A5"));
                 window.accept();
                 // Accepting the print dialog is queued, so it runs once the properties window's
                 // loop has returned rather than nested inside it.
                 QTimer::singleShot(0, &d, &QDialog::accept);
             });
             properties->click();
         },
         true, "A5", QPageLayout::Landscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh printer set to the cheque paper in landscape, so the outcome
        // depends only on the operator's step.
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(printer.setPageSize(cheque));
        ASSERT_TRUE(printer.setPageOrientation(QPageLayout::Landscape));
        WidgetPrompter prompter;
        // This is armed before setupPrinter, which blocks in the dialog.
        whenOpen(c.operatorDoes);
        EXPECT_EQ(prompter.setupPrinter(printer), c.accepted);
        EXPECT_EQ(printer.pageLayout().pageSize().name(), c.paper);
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
    }
}

} // namespace
