#pragma once
#include "app/MainWindow.h"
#include "editor/BillCanvas.h"
#include "filling/BillBoxes.h"
#include "store/OfficeData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// One run of the program in a fresh application folder: prepare dir, then
// start() creates the main window, logs the default operator in with the
// untouched login dialog, shows the window and lets its activation run.
struct AppRun {
    TestAppDir dir;
    ScriptedPrompter prompter;
    OfficeData data{prompter};
    std::unique_ptr<MainWindow> window;

    // Presses "登录" when the dialog is the login; any other dialog (the
    // splash before it) is closed.
    static int logIn(QDialog &d)
    {
        if (d.objectName() != QLatin1String("loginDialog"))
            return QDialog::Rejected;
        d.findChild<QPushButton *>(QStringLiteral("loginButton"))->click();
        return d.result();
    }

    MainWindow &start()
    {
        // The splash comes first, then the login.
        prompter.dialogs.push_front(logIn);
        prompter.dialogs.push_front(logIn);
        window = std::make_unique<MainWindow>(dir.appDir(), prompter, data);
        window->resize(1024, 700);
        window->show();
        QApplication::processEvents();
        // ZP_SNAPSHOT=file.png keeps a picture of the started window for a look by eye.
        if (qEnvironmentVariableIsSet("ZP_SNAPSHOT"))
            window->grab().save(qEnvironmentVariable("ZP_SNAPSHOT"));
        return *window;
    }
    // The printer writes the PDF file named instead of going to paper.
    void printToPdf(const QString &file)
    {
        window->printer().setOutputFormat(QPrinter::PdfFormat);
        window->printer().setOutputFileName(file);
    }
    // The item of a group that shows the field named.
    ItemEdit *item(ItemGroup group, const QString &name) const
    {
        for (ItemEdit *e : window->canvas().editors(group))
            if (filling::hintOf(e) == name)
                return e;
        return nullptr;
    }
    ItemEdit *payee(const QString &name) const { return item(ItemGroup::Payee, name); }
    // A bill as a clerk types it: 新票据, the payee, and the amount in
    // figures into 金额大写 ended with Enter.
    void typeBill(const QString &payeeName, const QString &amount)
    {
        window->newBillButton->click();
        payee("收款人全称")->setText(payeeName);
        ItemEdit *capital = payee("金额大写");
        capital->setText(amount);
        QTest::keyClick(capital, Qt::Key_Return);
    }
};
