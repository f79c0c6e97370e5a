#include "app/WidgetPrompter.h"
#include "app/MessageWindows.h"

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
    Tjdtsw w(text, activeWindow());
    centre(w);
    exec(w);
}

bool WidgetPrompter::ask(const QString &text)
{
    Ttishiw2 w(text, activeWindow());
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

bool WidgetPrompter::setupPrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
