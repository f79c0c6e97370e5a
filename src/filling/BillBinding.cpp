#include "filling/BillBinding.h"

#include "common/CommandError.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "editor/BillCanvas.h"
#include "filling/BillBoxes.h"
#include "filling/StoredValue.h"
#include "render/CapitalAmount.h"
#include "store/StoreError.h"
#include "store/OfficeData.h"

#include <QKeyEvent>
#include <functional>
#include <utility>

using store::Dataset;
using store::FieldKind;

namespace {

// Runs its work however the scope ends: every way out of a fill leaves the
// bill as filled.
struct AtScopeEnd {
    std::function<void()> work;
    ~AtScopeEnd() { work(); }
};

const QString kAmount = QStringLiteral("金额");
const QString kCapital = QStringLiteral("金额大写");
const QString kTick = QStringLiteral("对勾");
const QString kTickMark = QStringLiteral("√");
const QString kPurpose = QStringLiteral("用途");
const QString kSerialInRow = QStringLiteral("序号");
const QString kNoAmount = QStringLiteral("0");

QString money(double value, const char16_t *pattern, bool blankZero)
{
    if (blankZero && value == 0)
        return {};
    return numfmt::formatFloat(pattern, value);
}

// What a 金额 item shows, whether the amount was typed or read back from its
// record: a bill prints one way however it was filled.
QString amountItemText(double value)
{
    return numfmt::formatFloat(u"#,##0.00", value);
}

// The same for an amount read from a record, where 0 means none: the item is
// then blank, as the capitals are.
QString storedAmountItemText(double value)
{
    return value == 0 ? QString() : amountItemText(value);
}

// The amount text of a column: its plain decimal value, "0" when empty.
QString amountOf(const Dataset &ds)
{
    const QString text = ds.text(kAmount);
    return text.isEmpty() ? kNoAmount : text;
}

// Takes the after-scroll reaction off a dataset while the write-back edits,
// so the bill is not refilled half-way, and puts it back however the edit ends.
class ScrollReactionOff {
public:
    explicit ScrollReactionOff(Dataset &ds)
        : ds_(ds), saved_(std::exchange(ds.events.afterScroll, {}))
    {
    }
    ~ScrollReactionOff() { ds_.events.afterScroll = std::move(saved_); }
    ScrollReactionOff(const ScrollReactionOff &) = delete;
    ScrollReactionOff &operator=(const ScrollReactionOff &) = delete;

private:
    Dataset &ds_;
    Dataset::Handler saved_;
};

// Takes back the row a failed save began. What made the save fail may fail
// the cancel's own reading too (the attached rows follow the row it returns
// to); the save's failure is the one to report.
void cancelQuietly(Dataset &ds)
{
    try {
        ds.cancel();
    } catch (...) {
    }
}

} // namespace

BillBinding::BillBinding(BillCanvas &canvas, OfficeData &data, TemplateRecord &record, Prompter &prompter,
                         const render::CapitalDateTables &dateTables, BillWindowLink link, QObject *parent)
    : QObject(parent), canvas_(canvas), data_(data), record_(record), prompter_(prompter),
      dateTables_(dateTables), link_(std::move(link))
{
    data_.mainWindow.fillBill = [this] { fillBillFromRecord(); };
    connect(&canvas_, &BillCanvas::built, this, &BillBinding::watchEditors);
    watchEditors();
}

BillBinding::~BillBinding()
{
    data_.mainWindow.fillBill = nullptr;
}

void BillBinding::watchEditors()
{
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
        for (ItemEdit *e : canvas_.editors(g))
            e->installEventFilter(this);
}

bool BillBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            runCommand(prompter_, [&] { enterPressed(qobject_cast<ItemEdit *>(watched), key); });
    }
    return false;
}

QDate BillBinding::today() const
{
    return link_.today ? link_.today() : QDate::currentDate();
}

void BillBinding::showErrors(const QStringList &errors)
{
    for (const QString &e : errors)
        prompter_.error(e);
}

void BillBinding::refreshFieldNames()
{
    state_.fieldNames = data_.printRecords.isOpen() ? data_.printRecords.fieldNames() : QStringList();
}

QString BillBinding::capitalText() const
{
    const std::optional<double> amount = numfmt::parseAmount(state_.amountText);
    if (!amount)
        throw CommandError(QStringLiteral("“%1”不是有效的金额").arg(state_.amountText));
    return capitalAmount(*amount, record_.printFlag(64));
}

void BillBinding::showAmount()
{
    filling::showAmountBoxes(canvas_, record_, state_.amountText, state_.currencySign,
                             link_.billTypeName ? link_.billTypeName() : QString());
}

// The amount of the current record into the amount text and the boxes.
// False when the record holds an amount the bill cannot show (the boxes then
// stay as they were and the error is reported once).
bool BillBinding::fillAmount()
{
    const Dataset &ds = data_.printRecords;
    if (!ds.hasField(kAmount))
        return true;
    state_.amountText = amountOf(ds);
    if (state_.amountText == kNoAmount)
        return true;
    state_.amountText = numfmt::amountText(ds.asFloat(kAmount));
    try {
        showAmount();
        return true;
    } catch (const CommandError &e) {
        prompter_.error(e.text());
        return false;
    }
}

void BillBinding::fillPayee()
{
    const Dataset &ds = data_.printRecords;
    for (ItemEdit *e : canvas_.editors(ItemGroup::Payee)) {
        const QString hint = filling::hintOf(e);
        if (hint == kAmount && ds.hasField(hint))
            e->setText(storedAmountItemText(ds.asFloat(kAmount)));
        else if (ds.hasField(hint))
            e->setText(ds.text(hint));
    }
}

void BillBinding::fillRemitter(bool refill)
{
    const Dataset &ds = data_.printRecords;
    const QList<ItemEdit *> &editors = canvas_.editors(ItemGroup::Remitter);
    for (int i = 0; i < editors.size(); ++i) {
        ItemEdit *e = editors[i];
        const QString hint = filling::hintOf(e);
        if (hint == kCapital && (ds.hasField(hint) || refill)) {
            if (refill && state_.amountText == kNoAmount)
                continue;
            // An amount the capitals cannot write leaves the item empty; the
            // boxes have already said why.
            QString capital;
            try {
                capital = capitalText();
            } catch (const CommandError &) {
            }
            e->setText(capital == QStringLiteral("元整") ? QString() : capital);
        } else if (hint == kAmount && ds.hasField(hint)) {
            e->setText(storedAmountItemText(ds.asFloat(kAmount)));
        } else if (ds.hasField(hint)) {
            if (ds.fieldKind(hint) == FieldKind::Bcd)
                e->setText(money(ds.asFloat(hint), u"#0.00", !refill));
            else
                e->setText(ds.text(hint));
        }
        if (!refill && record_.remitterName(i + 1) == kTick)
            e->setText(kTickMark);
    }
}

// The attached rows into the attached groups. False when there are more rows
// than the bill can print (the attached items then stay as they are).
bool BillBinding::fillAttached(bool refill)
{
    Dataset &rows = data_.attachedRows;
    if (!rows.isOpen() || rows.isEmpty())
        return true;
    if (rows.recordCount() > record_.attachedTable1Rows() + record_.attachedTable2Rows()) {
        prompter_.notice(QStringLiteral("附表记录超过单据打印范围！"));
        return false;
    }

    struct GroupRule {
        ItemGroup items, digits;
        int rows;
        bool first; // group 1: its own number formats and blank zeros
    };
    auto fillGroup = [&](const GroupRule &g) {
        const int count = canvas_.builtCount(g.items);
        const int digitCount = canvas_.builtCount(g.digits);
        // Rows the canvas did not build (a record above its capacity) are
        // passed over like the others, with nothing to show them in.
        for (int r = 1; r <= g.rows && !rows.eof(); ++r) {
            ItemEdit *firstItem = canvas_.editor(g.items, 1, r);
            for (int k = 1; k <= count; ++k) {
                ItemEdit *e = canvas_.editor(g.items, k, r);
                if (!e)
                    continue;
                const QString name = g.items == ItemGroup::AttachedTable1 ? record_.attachedTable1Name(k)
                                                                          : record_.attachedTable2Name(k);
                QString text;
                if (rows.hasField(name)) {
                    text = rows.text(name);
                    const FieldKind kind = rows.fieldKind(name);
                    if (refill) {
                        if (g.first && store::isFloatKind(kind))
                            text = money(rows.asFloat(name), u"#0.00", false);
                    } else if (!g.first) {
                        if (store::isFloatKind(kind))
                            text = money(rows.asFloat(name), u"#0.00", false);
                    } else if (kind == FieldKind::Float) {
                        text = money(rows.asFloat(name), u"#,##0.00", false);
                    } else if (kind == FieldKind::Currency || kind == FieldKind::Bcd) {
                        text = money(rows.asFloat(name), u"#0.00", true);
                    }
                }
                if (name == kSerialInRow)
                    text = QString::number(rows.recNo());
                e->setText(text);
                // A row whose first item is empty prints nothing.
                if (firstItem && firstItem->text().isEmpty())
                    e->setText(QString());
            }
            if (digitCount > 0 && rows.hasField(kAmount)) {
                const QStringList digits =
                    render::spreadAttachedRowDigits(digitCount, rows.asFloat(kAmount), g.first);
                for (int k = 1; k <= digitCount && k <= digits.size(); ++k)
                    if (ItemEdit *d = canvas_.editor(g.digits, k, r))
                        d->setText(digits[k - 1]);
            }
            rows.next();
        }
    };

    rows.first();
    fillGroup({ItemGroup::AttachedTable1, ItemGroup::AttachedTable1DigitBoxes, record_.attachedTable1Rows(), true});
    if (record_.attachedTable2SameRows())
        rows.first();
    fillGroup({ItemGroup::AttachedTable2, ItemGroup::AttachedTable2DigitBoxes, record_.attachedTable2Rows(), false});
    return true;
}

void BillBinding::clearBillExceptRemitter()
{
    for (ItemGroup g : {ItemGroup::DigitBoxes1, ItemGroup::PasswordBoxes1, ItemGroup::PasswordBoxes2, ItemGroup::Payee,
             ItemGroup::DigitBoxes2, ItemGroup::AttachedTable1, ItemGroup::AttachedTable2,
             ItemGroup::AttachedTable1DigitBoxes, ItemGroup::AttachedTable2DigitBoxes, ItemGroup::CapitalBoxes})
        for (ItemEdit *e : canvas_.editors(g))
            e->clear();
}

void BillBinding::fillBillFromRecord()
{
    const AtScopeEnd untyped{[this] { noteBillUntyped(); }};
    canvas_.setNamesShown(false);
    clearBillExceptRemitter();
    const Dataset &ds = data_.printRecords;
    if (!ds.isOpen() || ds.isEmpty())
        return;
    refreshFieldNames();
    fillAmount();
    fillPayee();
    fillRemitter(false);
    if (!fillAttached(false))
        return;
    state_.newBill = false;
    canvas_.setNamesShown(false);
}

QStringList BillBinding::itemTexts() const
{
    QStringList texts;
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter, ItemGroup::AttachedTable1, ItemGroup::AttachedTable2})
        for (const ItemEdit *e : canvas_.editors(g))
            texts << e->text();
    return texts;
}

void BillBinding::noteBillUntyped()
{
    untypedTexts_ = itemTexts();
}

bool BillBinding::billTyped() const
{
    return itemTexts() != untypedTexts_;
}

void BillBinding::countBillAsTyped()
{
    untypedTexts_.clear();
}

void BillBinding::refillBillFromRecord()
{
    const AtScopeEnd untyped{[this] { noteBillUntyped(); }};
    const Dataset &ds = data_.printRecords;
    if (!ds.isOpen() || ds.isEmpty())
        return;
    refreshFieldNames();
    const bool amountShown = fillAmount();
    fillPayee();
    if (ds.hasField(kAmount)) {
        for (ItemEdit *e : canvas_.editors(ItemGroup::Payee)) {
            if (filling::hintOf(e) != kAmount)
                continue;
            state_.amountText = amountOf(ds);
            if (state_.amountText != kNoAmount) {
                state_.amountText = numfmt::amountText(ds.asFloat(kAmount));
                e->setText(amountItemText(ds.asFloat(kAmount)));
                if (amountShown)
                    showAmount();
            } else if (canvas_.editors(ItemGroup::DigitBoxes1).size() > 5) {
                sealPositionChanged();
            }
        }
    }
    fillRemitter(true);
    if (!fillAttached(true))
        return;
    state_.newBill = false;
}

void BillBinding::checkAmounts() const
{
    const QString disagreement =
        render::amountDisagreement(filling::amountTextsOnCanvas(canvas_, record_, state_.amountText));
    if (!disagreement.isEmpty())
        throw CommandError(disagreement);
}

void BillBinding::reopenRecords()
{
    Dataset &ds = data_.printRecords;
    if (ds.isOpen())
        return;
    if (ds.commandText().isEmpty())
        throw store::DatabaseError(QStringLiteral("这种票据的打印记录未能打开，票据没有保存。"));
    {
        ScrollReactionOff quiet(ds);
        ds.open();
    }
    data_.attachedRows.open();
    // The list starts at its first record again, which need not be the one
    // the bill was read from: changing it would overwrite another bill.
    if (!state_.newBill)
        throw CommandError(QStringLiteral("打印记录已重新打开，请在列表中重新选择要修改的记录。"));
}

void BillBinding::writeBillToRecord(const std::function<void(store::Dataset &)> &beforePost)
{
    Dataset &ds = data_.printRecords;
    reopenRecords();
    {
        if (state_.amountText.isEmpty())
            state_.amountText = kNoAmount;
        checkAmounts();
        refreshFieldNames();
        {
            ScrollReactionOff quiet(ds);
            const bool wasBrowsing = ds.state() == Dataset::State::Browse;
            // With no record to change, the bill goes into a new one rather
            // than being lost.
            if (state_.newBill || ds.isEmpty())
                ds.append();
            else
                ds.edit();
            try {
                if (ds.hasField(kAmount))
                    ds.setValue(kAmount, render::readBillAmount(state_.amountText).value());
                for (ItemEdit *e : canvas_.editors(ItemGroup::Payee)) {
                    const QString hint = filling::hintOf(e);
                    if (ds.hasField(hint) && !e->text().isEmpty())
                        ds.setValue(hint, filling::storedValue(ds.fieldKind(hint), e->text()));
                }
                for (ItemEdit *e : canvas_.editors(ItemGroup::Remitter)) {
                    const QString hint = filling::hintOf(e);
                    if (hint != kAmount && ds.hasField(hint) && !e->text().isEmpty())
                        ds.setValue(hint, filling::storedValue(ds.fieldKind(hint), e->text()));
                }
                if (beforePost)
                    beforePost(ds);
                ds.post();
            } catch (...) {
                // A save that failed leaves the records as they were: a new
                // row left pending would be posted by the next save's append
                // (or the next move) and the bill stored twice. The bill on
                // screen keeps what was typed for the next try. A row that
                // was written before the failure is the bill's record: the
                // next try changes it.
                if (ds.state() == Dataset::State::Browse)
                    state_.newBill = false;
                else if (wasBrowsing)
                    cancelQuietly(ds);
                throw;
            }
        }
    }
    refillBillFromRecord();
}

void BillBinding::fillRemitterFromAccount(render::DateEvent event)
{
    const Dataset &account = data_.remitterAccounts;
    if (!account.isOpen())
        return;
    const QList<ItemEdit *> &editors = canvas_.editors(ItemGroup::Remitter);
    for (int i = 0; i < editors.size(); ++i) {
        const QString name = record_.remitterName(i + 1);
        // An item that is no column of the account table (the date items
        // among them) keeps its text.
        if (account.hasField(name))
            editors[i]->setText(account.isEmpty() ? QString() : account.text(name));
        if (name == kTick)
            editors[i]->setText(kTickMark);
    }
    showErrors(filling::showDateItems(canvas_, today(), event, dateTables_));
}

void BillBinding::startNewBill()
{
    clearBillExceptRemitter();
    const QDate date = today();
    if (link_.setBillDate)
        link_.setBillDate(date);
    state_.newBill = true;
    state_.amountText = kNoAmount;
    fillRemitterFromAccount(render::DateEvent::NewBill);
    noteBillUntyped();
}

void BillBinding::newBillClicked()
{
    startNewBill();
    sealPositionChanged();
    canvas_.setNamesShown(false);
}

void BillBinding::remitterAccountChosen()
{
    if (link_.setBillDate)
        link_.setBillDate(today());
    fillRemitterFromAccount(render::DateEvent::AccountChoice);
}

void BillBinding::sealPositionChanged()
{
    filling::showSeal(canvas_, record_, link_.sealPosition ? link_.sealPosition() : 0, state_.currencySign);
}

void BillBinding::currencyChanged()
{
    const QString text = link_.currencyText ? link_.currencyText() : state_.currencySign;
    state_.currencySign = text;
    record_.setCurrencySignIndex(link_.currencyItems ? int(link_.currencyItems().indexOf(text)) : -1);
    // Before any template is loaded there is no file to keep the choice in.
    const QString file = link_.templateFile ? link_.templateFile() : QString();
    if (!file.isEmpty()) {
        if (auto error = saveTemplateRecord(file, record_))
            prompter_.error(*error);
    }
    sealPositionChanged();
}

void BillBinding::enterAmount(ItemEdit *editor, ItemGroup group)
{
    // Everything is worked out before any editor changes, so an amount the
    // bill cannot carry leaves the figures, the boxes and the capitals as they
    // were: the bill never shows two amounts.
    const QString typed = editor->text();
    const render::BillAmount amount = render::readBillAmount(typed);
    if (!amount.ok()) {
        prompter_.notice(QStringLiteral("金额“%1”不能写成大写：%2").arg(typed, amount.error));
        return;
    }
    const QString text = amount.text();
    const QString capital = capitalAmount(amount.value(), record_.printFlag(64));
    filling::showAmountBoxes(canvas_, record_, text, state_.currencySign,
                             link_.billTypeName ? link_.billTypeName() : QString());
    state_.amountText = text;
    const QString shown = amountItemText(amount.value());
    for (ItemEdit *e : canvas_.editors(group))
        if (filling::hintOf(e) == kAmount)
            e->setText(shown);
    if (group == ItemGroup::Remitter) {
        editor->setText(capital);
    } else {
        for (ItemEdit *e : canvas_.editors(group))
            if (filling::hintOf(e) == kCapital)
                e->setText(capital);
    }
}

void BillBinding::enterPressed(ItemEdit *editor, int key)
{
    if (!editor || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    const int k = editor->index();
    if (editor->group() == ItemGroup::Payee) {
        const QList<ItemEdit *> &payee = canvas_.editors(ItemGroup::Payee);
        const QString name = record_.payeeName(k);
        if (name == kPurpose) {
            for (ItemEdit *e : payee)
                if (filling::hintOf(e) == kPurpose)
                    e->setText(editor->text());
        }
        if (name == kCapital)
            enterAmount(editor, ItemGroup::Payee);
        if (k < payee.size()) {
            if (payee[k]->isVisible())
                payee[k]->setFocus();
        } else if (ItemEdit *box = canvas_.editor(ItemGroup::PasswordBoxes1, 1); box && box->isVisible()) {
            box->setFocus();
        }
    } else if (editor->group() == ItemGroup::Remitter) {
        // An item whose pick set is "用途2" would refer to a second purpose
        // group that no bill has; it takes nothing from it.
        const QList<ItemEdit *> &remitter = canvas_.editors(ItemGroup::Remitter);
        if (filling::hintOf(editor) == kCapital)
            enterAmount(editor, ItemGroup::Remitter);
        if (k < remitter.size()) {
            if (remitter[k]->isVisible())
                remitter[k]->setFocus();
        } else if (ItemEdit *first = canvas_.editor(ItemGroup::Payee, 1); first && first->isVisible()) {
            first->setFocus();
        }
    }
}
