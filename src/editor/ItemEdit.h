#pragma once
#include "templates/TemplateRecord.h"

#include <QLineEdit>

// One editor of the bill canvas. It knows which item it shows, so the mover,
// the font dialog, the binding and the printer can go from an editor to the
// fields of the template record: group, number k (from 1) and row (from 1; 1
// for the groups without rows).
class ItemEdit : public QLineEdit {
    Q_OBJECT
public:
    ItemEdit(ItemGroup group, int k, int row, QWidget *parent);

    ItemGroup group() const { return group_; }
    int index() const { return k_; }
    int row() const { return row_; }

private:
    ItemGroup group_;
    int k_;
    int row_;
};
