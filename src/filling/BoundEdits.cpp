/*
 * Keeps line edits paired index by index with field names and copies the dataset's current row
 * into them whenever the dataset resets, changes state, moves or changes a row. Typing goes the
 * other way: typed() puts the row into edit state and assigns the text. While it does, refreshing_
 * is set so the dataset's change signals do not rewrite the edit being typed in. The event filter
 * sends Enter to enterPressed and double-clicks to doubleClicked. edits_ and fields_ must stay the
 * same length, so bind, the destroyed handler and clear always change both together.
 */
#include "filling/BoundEdits.h"

#include "common/Prompter.h"
#include "store/Dataset.h"
#include "store/StoreError.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

using store::Dataset;

BoundEdits::BoundEdits(Dataset &ds, Prompter &prompter, QObject *parent)
    : QObject(parent), ds_(ds), prompter_(prompter)
{
    // reset and stateChanged share one signature, so one loop connects both; every connected
    // signal ends in a full refresh of all edits.
    for (auto signal : {&Dataset::reset, &Dataset::stateChanged})
        connect(&ds_, signal, this, &BoundEdits::refresh);
    connect(&ds_, &Dataset::currentChanged, this, &BoundEdits::refresh);
    connect(&ds_, &Dataset::rowChanged, this, &BoundEdits::refresh);
}

void BoundEdits::bind(QLineEdit *edit, const QString &field)
{
    // The edit and its field go in at the same index, and Enter walks the edits in this bind
    // order; binding an edit twice adds a second entry, and fieldOf finds only the first.
    edits_ << edit;
    fields_ << field;
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) { typed(edit, text); });
    // A destroyed edit is dropped from both lists so refresh and enterPressed never reach it; the
    // pointer is only compared here, never used.
    connect(edit, &QObject::destroyed, this, [this, edit] {
        const int i = int(edits_.indexOf(static_cast<QLineEdit *>(edit)));
        if (i >= 0) {
            edits_.removeAt(i);
            fields_.removeAt(i);
        }
    });
    // Shows the current value at once instead of waiting for the next dataset signal.
    refresh();
}

void BoundEdits::clear()
{
    // Removes the filter and every connection to this object, the destroyed handler included, so
    // the edits can be deleted afterwards without calling back into the emptied lists.
    for (QLineEdit *e : std::as_const(edits_)) {
        e->removeEventFilter(this);
        disconnect(e, nullptr, this, nullptr);
    }
    edits_.clear();
    fields_.clear();
}

QString BoundEdits::fieldOf(const QLineEdit *edit) const
{
    // An edit that was never bound, or was cleared, gives an empty field name.
    const int i = int(edits_.indexOf(const_cast<QLineEdit *>(edit)));
    return i >= 0 ? fields_[i] : QString();
}

void BoundEdits::refresh()
{
    // While typed is assigning a value, the dataset's rowChanged comes back here; skipping it
    // leaves the typed text and the cursor alone.
    if (refreshing_)
        return;
    refreshing_ = true;
    // Values show only on an open dataset with a current row; an empty dataset in insert state
    // counts, since its new row is being filled. In every other case each edit is blanked.
    const bool row = ds_.isOpen() && (!ds_.isEmpty() || ds_.state() == Dataset::State::Insert);
    for (int i = 0; i < edits_.size(); ++i) {
        QString text;
        // A field the dataset lacks, or one whose text throws CommandError, shows empty instead of
        // stopping the whole refresh.
        if (row && ds_.hasField(fields_[i])) {
            try {
                text = ds_.text(fields_[i]);
            } catch (const CommandError &) {
            }
        }
        // Only a changed text is set, so the edit keeps its cursor while typing.
        if (edits_[i]->text() != text)
            edits_[i]->setText(text);
    }
    refreshing_ = false;
}

void BoundEdits::typed(QLineEdit *edit, const QString &text)
{
    const QString field = fieldOf(edit);
    try {
        refreshing_ = true; // the edit shows what was typed already
        // Only Browse is switched to Edit; a row already in Insert or Edit keeps its state, so
        // typing into a new row does not leave insert.
        if (ds_.state() == Dataset::State::Browse)
            ds_.edit();
        ds_.setValue(field, text);
        refreshing_ = false;
        // A field may have two edits on one form: the other shows the typing too.
        for (int i = 0; i < edits_.size(); ++i)
            if (edits_[i] != edit && fields_[i] == field && edits_[i]->text() != text)
                edits_[i]->setText(text);
    } catch (const store::Abort &) {
        // Abort cancels without a message, and refresh puts the stored value back over the typed
        // text.
        refreshing_ = false;
        refresh();
    } catch (const CommandError &e) {
        // Any other store error is reported, then the edit shows the row's stored value again.
        refreshing_ = false;
        prompter_.error(e.text());
        refresh();
    }
}

void BoundEdits::enterPressed(QLineEdit *edit)
{
    const int i = int(edits_.indexOf(edit));
    if (i < 0)
        return;
    // In any edit but the last, focus moves on in bind order and the dataset stays on its row.
    if (i + 1 < edits_.size()) {
        edits_[i + 1]->setFocus();
        return;
    }
    // Enter in the last edit moves to the next row, or appends when the row is the last or an
    // insert is already pending; focus returns to the first edit even when the move fails.
    try {
        // The next row, or a new one after the last.
        if (ds_.recNo() < ds_.recordCount() && ds_.state() != Dataset::State::Insert)
            ds_.next();
        else
            ds_.append();
    } catch (const store::Abort &) {
    } catch (const CommandError &e) {
        prompter_.error(e.text());
    }
    if (!edits_.isEmpty())
        edits_.first()->setFocus();
}

bool BoundEdits::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    // Enter and Return are consumed so the key never reaches the dialog; a consumed double-click
    // does not reach the edit either.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed(edit);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked(edit);
        return true;
    }
    return false;
}
