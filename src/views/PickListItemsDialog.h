#pragma once
#include "common/AppDir.h"

#include <QDialog>

class Prompter;
class QListWidget;
class OfficeData;

namespace views {

// "需要单独选择内容的项目": chooses and orders the bill items that offer the
// dictionary chooser. The left list holds every print-record column, the
// right one the chosen items, saved to set/single.dat by "保存".
class PickListItemsDialog : public QDialog {
    Q_OBJECT
public:
    PickListItemsDialog(OfficeData &data, Prompter &prompter, const AppDir &appDir, QWidget *parent = nullptr);

    QListWidget *allItems() const { return allItems_; }
    QListWidget *chosenItems() const { return chosenItems_; }
    QStringList chosen() const;

    void addSelected();
    void chooseAll();
    void moveUp();
    void moveDown();
    void removeSelected();
    void removeAll();
    void save();

private:
    bool requireRightSelection();

    Prompter &prompter_;
    AppDir appDir_;
    QListWidget *allItems_;
    QListWidget *chosenItems_;
};

} // namespace views
