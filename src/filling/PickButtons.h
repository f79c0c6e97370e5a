#pragma once
#include "common/AppDir.h"
#include "templates/TemplateRecord.h"

#include <QObject>
#include <QPointer>

class BillBinding;
class BillCanvas;
class Prompter;
class QWidget;
class OfficeData;

// What the pick buttons beside the bill's payee and remitter items do: the
// account button opens the payee picker (or, for an item listed in
// set/single.dat, the dictionary chooser) or the remitter picker; the chooser
// button offers the dictionary values of its item.
class PickButtons : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive this object; dialogs open over window.
    PickButtons(BillCanvas &canvas, BillBinding &binding, OfficeData &data, TemplateRecord &record,
                Prompter &prompter, const AppDir &appDir, QWidget *window);

    // What the pick buttons on the canvas do: accountPick for the payee and remitter items, singlePick
    // for the items with a pick list.
    void accountPick(ItemGroup group, int k);
    void singlePick(ItemGroup group, int k);

private:
    BillCanvas &canvas_;
    BillBinding &binding_;
    OfficeData &data_;
    TemplateRecord &record_;
    Prompter &prompter_;
    AppDir appDir_;
    QPointer<QWidget> window_;
};
