#pragma once
#include "templates/DanJuCanShu.h"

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
// `Edit1` and `Edit2` show the font's name and size, a click on either opens
// the font chooser. `UpDown1` (with its field `Edit3`) is the width, `UpDown2`
// (`Edit4`) the height: only their arrows apply a value, typing alone does not.
class TFontSetw : public QDialog {
    Q_OBJECT
public:
    TFontSetw(BillCanvas &canvas, DanJuCanShu &record, Prompter &prompter, ItemGroup group, int k,
              QWidget *parent = nullptr);

    // A click on Edit1 or Edit2: the font chooser, and what it answers applied.
    void chooseFont();
    // An arrow of UpDown1 or UpDown2: the new width or height applied.
    void applyWidth(int width);
    void applyHeight(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ItemEdit *> scopeEditors() const;
    int boxesOnCanvas() const;
    void followPickButtons();

    BillCanvas &canvas_;
    DanJuCanShu &record_;
    Prompter &prompter_;
    ItemGroup group_;
    int k_;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
    QPushButton *Button1 = nullptr;
};

// Opens the dialog on item k of group (for the attached groups, the column k)
// through the prompter and returns when it is closed.
void showFontSizeDialog(Prompter &prompter, BillCanvas &canvas, DanJuCanShu &record, ItemGroup group, int k);
