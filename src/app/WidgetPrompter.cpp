#include "app/WidgetPrompter.h"
#include "app/MessageWindows.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

static QWidget *activeWindow() { return QApplication::activeWindow(); }

static void centre(QWidget &w)
{
    w.adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        w.move(s->availableGeometry().center() - w.rect().center());
}

int WidgetPrompter::exec(QDialog &dialog)
{
    return dialog.exec();
}

void WidgetPrompter::notice(const QString &text)
{
    NoticeWindow w(text, activeWindow());
    centre(w);
    exec(w);
}

bool WidgetPrompter::ask(const QString &text)
{
    QuestionWindow w(text, activeWindow());
    centre(w);
    return exec(w) == QDialog::Accepted;
}

void WidgetPrompter::message(const QString &text)
{
    QMessageBox::information(activeWindow(), QApplication::applicationDisplayName(), text);
}

void WidgetPrompter::error(const QString &text)
{
    QMessageBox::critical(activeWindow(), QApplication::applicationDisplayName(), text);
}

QString WidgetPrompter::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(activeWindow(), title, folder, filter);
}

QString WidgetPrompter::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    // The commands that save ask about an existing file themselves, in the
    // program's own question window.
    return QFileDialog::getSaveFileName(activeWindow(), title, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QFont> WidgetPrompter::chooseFont(const QFont &initial)
{
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, activeWindow());
    if (!ok)
        return std::nullopt;
    return f;
}

// Whether the operator accepted the printer's "Properties" window, the only
// place the printer dialog shows the paper. Qt makes that window when it is
// first opened, or else when the dialog is accepted, and then puts the
// printer's default paper on the printer whether or not anyone saw it.
static bool paperChosenIn(const QPrintDialog &dialog)
{
    const QList<QDialog *> windows = dialog.findChildren<QDialog *>();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QDialog *w) { return w->result() == QDialog::Accepted; });
}

bool WidgetPrompter::setupPrinter(QPrinter &printer)
{
    // The paper the printer was set up with before the dialog (the
    // template's) stands unless the operator chose another in the dialog.
    const QPageLayout preset = printer.pageLayout();
    QPrintDialog dialog(&printer, activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!paperChosenIn(dialog)) {
        printer.setPageSize(preset.pageSize());
        printer.setPageOrientation(preset.orientation());
    }
    return true;
}
