#pragma once
#include "common/AppDir.h"
#include "editor/ItemEdit.h"
#include "templates/TemplateRecord.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>

class Prompter;
class QCheckBox;
class QGroupBox;
class QToolButton;
class QWidget;

// The widgets of the main window the canvas puts its editors, pick buttons and
// check boxes into. The main window keeps owning them.
struct CanvasHost {
    QWidget *billPanel = nullptr;       // the bill picture panel
    QGroupBox *payeeItemsBox = nullptr;  // "收款人打印项目(点对勾打印)"
    QGroupBox *remitterItemsBox = nullptr;  // "汇款人打印项目(点对勾打印)"
    QGroupBox *otherItemsBox = nullptr;  // "其他打印项目"
};

// The on-screen bill: one editor per printable item of the loaded template
// over the bill picture, the pick buttons beside the payee and remitter items,
// and the print-item check boxes. It is rebuilt whole from the template record
// whenever the template or its counts change, never updated in place.
//
// Editors, buttons and check boxes are children of the host widgets, which own
// them; the canvas deletes them only when it rebuilds. Do not rebuild from a
// signal handler of one of the canvas's own widgets (queue the rebuild instead).
class BillCanvas : public QObject {
    Q_OBJECT
public:
    // Creates the fixed check box digitBoxes1CheckBox "一组小写金额" in otherItemsBox.
    BillCanvas(const CanvasHost &host, const AppDir &appDir, Prompter &prompter,
               QObject *parent = nullptr);

    // Builds the canvas from record, which the canvas keeps working on (its
    // check boxes write the print flags) until the next build; record must
    // outlive the canvas. The panel is hidden while it fills (when it was
    // shown) and takes the font most of the editors use, which they inherit.
    // A missing or unreadable search.bmp is reported once through the
    // Prompter; the pick buttons are then built without a picture.
    void rebuildCanvas(TemplateRecord &record);
    // Removes every editor, pick button and item check box; every group then
    // has 0 editors.
    void clearCanvas();
    // Shows each payee and remitter item's name in its editor (the item
    // "打印序号" stays empty) and marks the editors as showing names.
    void showItemNames();

    // Whether the editors show item names rather than a bill, so the next save
    // keeps their texts out of the print record. Cleared by whoever shows a
    // print record or starts a new bill.
    bool namesShown() const { return namesShown_; }
    void setNamesShown(bool on) { namesShown_ = on; }

    // The editors built for a group: for the attached groups row by row (row 1
    // items 1..n, then row 2, ...), otherwise item 1..n.
    const QList<ItemEdit *> &editors(ItemGroup g) const { return groups_[index(g)].editors; }
    // Items per row and rows built for a group (rows is 1 for the groups
    // without rows, and 0 items means nothing was built).
    int builtCount(ItemGroup g) const { return groups_[index(g)].count; }
    int builtRows(ItemGroup g) const { return groups_[index(g)].rows; }
    // Editor of item k (from 1) in row (from 1), or nullptr.
    ItemEdit *editor(ItemGroup g, int k, int row = 1) const;

    // The payee (ItemGroup::Payee) and remitter (ItemGroup::Remitter) items' pick buttons and check boxes;
    // nullptr for other groups, items not built and k > 30 (check boxes).
    // A pick button exists only when its condition holds (it is then shown):
    // the conditions cannot change before the next build. Both buttons of an
    // item lie beside its editor, 18 × 20, whole on the panel
    // (canvas::pickButtonGeometry), and follow the panel's size.
    QToolButton *accountButton(ItemGroup g, int k) const;
    QToolButton *singleButton(ItemGroup g, int k) const;
    QCheckBox *checkBox(ItemGroup g, int k) const;
    QCheckBox *digitBoxes1CheckBox() const { return digitBoxes1CheckBox_; }
    // Puts item k's pick buttons beside its editor where it lies now.
    void placePickButtons(ItemGroup g, int k);

    // The item names with a single-choice pick list, from set/single.dat.
    const QStringList &singleChoiceNames() const { return singleNames_; }

    // The item check boxes' handlers: the print flag of item k := on, and the
    // item's editor is shown exactly when on; the check box follows when the
    // program calls them.
    void setPayeeItemPrinted(int k, bool on);
    void setRemitterItemPrinted(int k, bool on);
    // "一组小写金额": printFlag[61] := on, and group ①'s boxes shown when on.
    void setDigitBoxes1Printed(bool on);

signals:
    // A payee (ItemGroup::Payee) or remitter (ItemGroup::Remitter) item's account pick button was clicked.
    void accountPickClicked(ItemGroup group, int k);
    // A single-choice pick button was clicked.
    void singlePickClicked(ItemGroup group, int k);
    // The canvas has just been built; editors() holds the new editors.
    void built();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group {
        QList<ItemEdit *> editors;
        QList<QToolButton *> accountButtons; // payee and remitter only
        QList<QToolButton *> singleButtons;
        QList<QCheckBox *> checkBoxes;
        int count = 0;
        int rows = 0;
    };
    static int index(ItemGroup g) { return int(g); }
    // What one item's editors take from the record.
    struct ItemSource {
        QString name;
        QString fontKey;
        QFont font;
    };

    void loadSingleChoiceNames();
    void loadPickIcon();
    void buildNamedItems(ItemGroup g, QGroupBox *box, const QList<ItemSource> &items);
    void buildGroup(ItemGroup g, const QList<ItemSource> &items);
    ItemEdit *makeEditor(ItemGroup g, int k, int row, const ItemSource &source);
    QToolButton *makePickButton(const QString &objectName, const QRect &geometry);
    void placeCheckBoxes(ItemGroup g);
    void setItemFlag(ItemGroup g, int k, bool on);
    QFont fontFor(const QString &key, const ItemFont &f);

    CanvasHost host_;
    AppDir appDir_;
    Prompter &prompter_;
    TemplateRecord *record_ = nullptr;
    std::array<Group, AllItemGroups.size()> groups_;
    QStringList singleNames_;
    QCheckBox *digitBoxes1CheckBox_ = nullptr;
    bool namesShown_ = false;

    // Shared by every editor of a build, so each editor only takes a copy.
    QIcon pickIcon_;
    bool pickIconMissingReported_ = false;
    QHash<QString, QFont> fonts_;
    QString commonFontKey_; // the panel's font, which its editors inherit
    QPalette aquaPalette_;
    QPalette capitalBoxesPalette_;
};
