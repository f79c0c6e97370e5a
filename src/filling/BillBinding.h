#pragma once
#include "filling/BillState.h"
#include "render/DateRender.h"
#include "templates/TemplateRecord.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class BillCanvas;
class ItemEdit;
class Prompter;
class OfficeData;
namespace store {
class Dataset;
}

// What the binding needs from the main window's own controls.
struct BillWindowLink {
    // The bill-date boxes (year, month, day) of the main window.
    std::function<QDate()> billDate;
    std::function<void(const QDate &)> setBillDate;
    // The entry of the seal-position box sealPositionBox (千 0 .. 亿 5).
    std::function<int()> sealPosition;
    // The currency box currencyBox: its text and its list.
    std::function<QString()> currencyText;
    std::function<QStringList()> currencyItems;
    // The name of the selected bill type (the digit group ② of a "发票" shows no sign).
    std::function<QString()> billTypeName;
    // The template record's file, written at once when the currency changes.
    std::function<QString()> templateFile;
    // Today, for a new bill; the clock when left empty.
    std::function<QDate()> today;
};

// Moves data between the print records and the on-screen bill: fills the
// editors from the current print record and its attached rows, writes them
// back after printing, starts a new bill, fills the remitter items from an
// account, and handles the Enter key in the payee and remitter editors.
//
// The binding keeps no editors of its own: it always works on the editors the
// canvas built last, by their hints (item names), which are the column names
// of 打印数据, 附表 and 汇款人帐户信息.
class BillBinding : public QObject {
    Q_OBJECT
public:
    // Sets data.mainWindow.fillBill to fillBillFromRecord. The canvas, the data
    // module, the record and the tables must outlive the binding.
    BillBinding(BillCanvas &canvas, OfficeData &data, TemplateRecord &record, Prompter &prompter,
                const render::CapitalDateTables &dateTables, BillWindowLink link,
                QObject *parent = nullptr);
    ~BillBinding() override;

    BillState &state() { return state_; }
    const BillState &state() const { return state_; }

    // Fills the bill from the current print record (after every move).
    void fillBillFromRecord();
    // Refills the bill after the write-back, without blanking it first.
    void refillBillFromRecord();
    // Writes the editors into the current print record, or into a new one
    // after a new bill, then refills the bill. A failed save leaves the
    // records as they were, so the next try stores the bill once.
    // beforePost adds its own values to the record (the print's stamp).
    void writeBillToRecord(const std::function<void(store::Dataset &)> &beforePost = {});
    // Opens the print records again when a search that failed (the database
    // gone a moment) left them closed, without touching the bill on screen.
    // Throws when they cannot be opened, or when the bill on screen came from
    // a record the reopened list no longer points at.
    void reopenRecords();
    // Whether the bill carries one amount in its figure and capital items, its
    // boxes and its amount text. Throws CommandError with the texts that
    // disagree; run before anything is printed or written into a record.
    void checkAmounts() const;
    // Blanks every editor except the remitter items.
    void clearBillExceptRemitter();
    // Starts a new bill dated today, with the remitter items of the current
    // remitter account.
    void startNewBill();
    // The button "新票据".
    void newBillClicked();
    // A remitter account was chosen: its values and today's date.
    void remitterAccountChosen();
    // The currency box changed.
    void currencyChanged();
    // The seal-position box changed: group ① shows only the sign.
    void sealPositionChanged();
    // The Enter key in a payee or remitter editor.
    void enterPressed(ItemEdit *editor, int key);
    // Whether the clerk has changed the bill since it was last started,
    // filled from its record or written back: the texts of its payee,
    // remitter and attached items then differ from those it had.
    bool billTyped() const;
    // Counts the bill on screen as typed though it was filled (a new bill
    // started from another's values): it is not dropped without a question.
    void countBillAsTyped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchEditors();
    void refreshFieldNames();
    bool fillAmount();
    void showAmount();
    void fillPayee();
    void fillRemitter(bool refill);
    bool fillAttached(bool refill);
    void fillRemitterFromAccount(render::DateEvent event);
    void enterAmount(ItemEdit *editor, ItemGroup group);
    QString capitalText() const;
    QDate today() const;
    void showErrors(const QStringList &errors);

    BillCanvas &canvas_;
    OfficeData &data_;
    TemplateRecord &record_;
    Prompter &prompter_;
    const render::CapitalDateTables &dateTables_;
    BillWindowLink link_;
    // Notes the texts billTyped compares with.
    void noteBillUntyped();
    QStringList itemTexts() const;

    BillState state_;
    QStringList untypedTexts_;
};
