#pragma once
#include <QSpinBox>
#include <QString>
#include <QStyledItemDelegate>

// A number field with its up-down arrows. stepped() tells a click on the
// arrows (or the arrow keys) apart from typing and from setValue.
class UpDownSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    void stepBy(int steps) override;

signals:
    void stepped(int value);
    // Enter in the field, with the text as typed (before the spinner corrects it).
    void entered(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The field carries editName, the spinner spinName.
UpDownSpinBox *makeSpinner(QWidget *parent, const QString &editName, const QString &spinName,
                           int min, int max, int step = 1);

// Rows of a list or tree as high as their text needs at its font (see
// textLineHeight), with two pixels more above and below so that the
// characters of one row keep clear of the next row's.
class TextRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
