/*
 * Small widget helpers: a spin box that reports arrow steps and Enter separately from typing, a
 * factory that names the spin box and its inner field, and a delegate that sizes rows to their
 * font.
 */
#include "app/Widgets.h"

#include "common/Fonts.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

void UpDownSpinBox::stepBy(int steps)
{
    const int before = value();
    QSpinBox::stepBy(steps);
    // A step at either end of the range leaves the value unchanged, so no stepped() is sent.
    if (value() != before)
        emit stepped(value());
}

void UpDownSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit entered(lineEdit()->text());
    QSpinBox::keyPressEvent(event);
}

UpDownSpinBox *makeSpinner(QWidget *parent, const QString &editName, const QString &spinName,
                           int min, int max, int step)
{
    auto *spin = new UpDownSpinBox(parent);
    spin->setObjectName(spinName);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    // A maximum of 100000 or more gets an 80-pixel field, 99999 or less a 64-pixel one.
    spin->setMaximumWidth(max > 99999 ? 80 : 64);
    if (auto *edit = spin->findChild<QLineEdit *>())
        edit->setObjectName(editName);
    return spin;
}

QSize TextRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    // The copy picks up the index's own font for the height check; the base size still comes from
    // the untouched option.
    initStyleOption(&item, index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), textLineHeight(item.font) + 4));
    return size;
}
