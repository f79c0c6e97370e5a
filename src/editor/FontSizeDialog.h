#pragma once
#include "templates/TemplateRecord.h"

#include <QDialog>
#include <QList>

class BillCanvas;
class ItemEdit;
class Prompter;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "调整打印内容宽度、高度、字体": the font and the editor size of the item a
// double-click was made on. Every change reaches the canvas's editors and the
// template record in memory at once, for the item, its attached-table column
// or its whole group of boxes; there is nothing to cancel.
//
// `fontNameEdit_` and `fontSizeEdit_` show the font's name and size, a click on either opens
// the font chooser. `widthBox_` (with its field `widthEdit`) is the width, `heightBox_`
// (`heightEdit`) the height: only their arrows apply a value, typing alone does not.
class FontSizeDialog : public QDialog {
    Q_OBJECT
public:
    FontSizeDialog(BillCanvas &canvas, TemplateRecord &record, Prompter &prompter, ItemGroup group, int k,
              QWidget *parent = nullptr);

    // A click on fontNameEdit_ or fontSizeEdit_: the font chooser, and what it answers applied.
    void chooseFont();
    // An arrow of widthBox_ or heightBox_: the new width or height applied.
    void applyWidth(int width);
    void applyHeight(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ItemEdit *> scopeEditors() const;
    int boxesOnCanvas() const;
    void followPickButtons();

    BillCanvas &canvas_;
    TemplateRecord &record_;
    Prompter &prompter_;
    ItemGroup group_;
    int k_;

    QLineEdit *fontNameEdit_ = nullptr;
    QLineEdit *fontSizeEdit_ = nullptr;
    QSpinBox *widthBox_ = nullptr;
    QSpinBox *heightBox_ = nullptr;
    QPushButton *backButton_ = nullptr;
};

// Opens the dialog on item k of group (for the attached groups, the column k)
// through the prompter and returns when it is closed.
void showFontSizeDialog(Prompter &prompter, BillCanvas &canvas, TemplateRecord &record, ItemGroup group, int k);
