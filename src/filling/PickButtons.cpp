/*
 * Connects the canvas's two pick-button signals to the pickers, each through guarded with the
 * prompter. accountPick sends the remitter item to the remitter picker. A payee item goes to the
 * dictionary chooser when its name is in the single-select list, and otherwise to the payee picker
 * aimed at the bill. singlePick puts the chosen dictionary value into the item's editor.
 */
#include "filling/PickButtons.h"

#include "common/RunCommand.h"
#include "editor/BillCanvas.h"
#include "filling/AccountPicker.h"
#include "views/DictionaryDialogs.h"
#include "store/SingleSelectList.h"

PickButtons::PickButtons(BillCanvas &canvas, BillBinding &binding, OfficeData &data, TemplateRecord &record,
                         Prompter &prompter, const AppDir &appDir, QWidget *window)
    : QObject(window), canvas_(canvas), binding_(binding), data_(data), record_(record), prompter_(prompter),
      appDir_(appDir), window_(window)
{
    connect(&canvas_, &BillCanvas::accountPickClicked, this,
            guarded(prompter_, [this](ItemGroup group, int k) { accountPick(group, k); }));
    connect(&canvas_, &BillCanvas::singlePickClicked, this,
            guarded(prompter_, [this](ItemGroup group, int k) { singlePick(group, k); }));
}

void PickButtons::accountPick(ItemGroup group, int k)
{
    if (group == ItemGroup::Remitter) {
        accounts::selectRemitter(data_, prompter_, appDir_, binding_, window_);
        return;
    }
    // The account button of any other group does nothing.
    if (group != ItemGroup::Payee)
        return;
    // An item with a list of its own takes its value from the dictionary.
    if (singleselect::load(appDir_).contains(record_.name(group, k))) {
        singlePick(group, k);
        return;
    }
    accounts::selectPayee(data_, prompter_, appDir_, accounts::PayeeTarget::Bill, &canvas_, &record_, window_);
}

void PickButtons::singlePick(ItemGroup group, int k)
{
    ItemEdit *editor = canvas_.editor(group, k);
    // An item with no editor on the canvas does nothing.
    if (!editor)
        return;
    // A cancelled choice gives no value and leaves the editor's text unchanged.
    if (auto value = views::chooseDictionaryValue(data_, prompter_, record_.name(group, k), window_))
        editor->setText(*value);
}
