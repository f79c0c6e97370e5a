/*
 * Stores the group, number and row an editor was built for.
 */
#include "editor/ItemEdit.h"

ItemEdit::ItemEdit(ItemGroup group, int k, int row, QWidget *parent)
    : QLineEdit(parent), group_(group), k_(k), row_(row)
{
}
