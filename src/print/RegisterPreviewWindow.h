#pragma once
#include "common/AppDir.h"
#include "print/BillRegister.h"

#include <QDialog>

#include <vector>

class Prompter;
class QLabel;
class QPrinter;
class QPushButton;

// "票据登记簿预览": the register's pages as they will print on A4, one at a
// time, with "打印" (through the printer dialog) and "保存PDF" (to a file the
// operator names; the chooser opens where the last register was saved, the
// documents folder at first). Both go through the Prompter, so tests script them.
class RegisterPreviewWindow : public QDialog {
    Q_OBJECT
public:
    RegisterPreviewWindow(billregister::Heading heading, std::vector<billregister::Line> lines, QPrinter &printer,
                          Prompter &prompter, const AppDir &appDir, QWidget *parent = nullptr);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageShown() const { return page_; }
    void showPage(int index);

    // Where the last print or PDF went, for the caller's status bar; empty
    // when nothing was printed.
    QString lastOutput() const { return lastOutput_; }

private:
    void print();
    void saveas();

    billregister::Heading heading_;
    std::vector<billregister::Line> lines_;
    QPrinter &printer_;
    Prompter &prompter_;
    AppDir appDir_;
    billregister::Geometry geometry_;
    std::vector<billregister::Page> pages_;
    int page_ = 0;
    QString lastOutput_;
    QLabel *sheet_ = nullptr;
    QLabel *position_ = nullptr;
    QPushButton *previousButton_ = nullptr;
    QPushButton *nextButton_ = nullptr;
};
