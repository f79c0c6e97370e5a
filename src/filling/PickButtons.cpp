#include "filling/PickButtons.h"

#include "common/RunCommand.h"
#include "editor/BillCanvas.h"
#include "filling/AccountPicker.h"
#include "filling/BillBinding.h"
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
    // A value picked for the bill is the clerk's work as much as a typed one.
    const QStringList before = billTexts();
    if (group == ItemGroup::Remitter) {
        accounts::selectRemitter(data_, prompter_, appDir_, binding_, window_);
    } else if (group == ItemGroup::Payee) {
        // An item with a list of its own takes its value from the dictionary.
        if (singleselect::load(appDir_).contains(record_.name(group, k)))
            singlePick(group, k);
        else
            accounts::selectPayee(data_, prompter_, appDir_, accounts::PayeeTarget::Bill, &canvas_, &record_, window_);
    }
    if (billTexts() != before)
        binding_.state().typedUnsaved = true;
}

QStringList PickButtons::billTexts() const
{
    QStringList texts;
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
        for (ItemEdit *e : canvas_.editors(g))
            texts << e->text();
    return texts;
}

void PickButtons::singlePick(ItemGroup group, int k)
{
    ItemEdit *editor = canvas_.editor(group, k);
    if (!editor)
        return;
    if (auto value = views::chooseDictionaryValue(data_, prompter_, record_.name(group, k), window_)) {
        editor->setText(*value);
        binding_.state().typedUnsaved = true;
    }
}
