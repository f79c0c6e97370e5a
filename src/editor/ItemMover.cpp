/*
 * Watches the canvas editors and turns input into changes by mode: in Move mode, mouse drags and
 * arrow keys move items; in Lock mode, double-clicks open the font dialog. A move goes through the
 * moving rules, which may shift the group's other editors. The changed positions are then applied
 * to the widgets and written into the template record, and the readout callback is told the new
 * place. The drag state is set on a press and cleared by a pointer move over the panel, a release,
 * focus loss, a mode change or a rebuild. Outside Move mode, a key in a password box is handled
 * there and then sends the focus on.
 */
#include "editor/ItemMover.h"

#include "editor/BillCanvas.h"
#include "editor/FontSizeDialog.h"
#include "editor/MoveRules.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool isPassword(ItemGroup g) { return g == ItemGroup::PasswordBoxes1 || g == ItemGroup::PasswordBoxes2; }

bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

ItemMover::ItemMover(BillCanvas &canvas, TemplateRecord &record, QWidget *panel, Prompter &prompter,
                     Readout readout, QObject *parent)
    : QObject(parent), canvas_(canvas), record_(record), panel_(panel), prompter_(prompter),
      readout_(std::move(readout))
{
    if (panel_) {
        // Tracking makes the panel report moves with no button held, which the filter uses to end
        // a stale drag.
        panel_->setMouseTracking(true);
        panel_->installEventFilter(this);
    }
    connect(&canvas_, &BillCanvas::built, this, &ItemMover::watchEditors);
    // Called once now for the editors already built, and again after each rebuild, since new
    // editors carry no filter.
    watchEditors();
}

void ItemMover::setMode(Mode mode)
{
    mode_ = mode;
    dragging_ = false;
    syncButtons();
}

void ItemMover::bindModeButtons(QAbstractButton *lockButton, QAbstractButton *moveButton)
{
    lockButton_ = lockButton;
    moveButton_ = moveButton;
    // Made checkable so syncButtons can show the current mode as the checked button.
    for (QAbstractButton *b : {lockButton, moveButton})
        b->setCheckable(true);
    connect(lockButton, &QAbstractButton::clicked, this, [this] { setMode(Mode::Lock); });
    connect(moveButton, &QAbstractButton::clicked, this, [this] { setMode(Mode::Move); });
    syncButtons();
}

void ItemMover::syncButtons()
{
    if (lockButton_)
        lockButton_->setChecked(mode_ == Mode::Lock);
    if (moveButton_)
        moveButton_->setChecked(mode_ == Mode::Move);
}

void ItemMover::watchEditors()
{
    dragging_ = false;
    for (ItemGroup g : AllItemGroups)
        for (ItemEdit *e : canvas_.editors(g))
            e->installEventFilter(this);
}

bool ItemMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel_) {
        if (event->type() == QEvent::MouseMove)
            dragging_ = false;
        // Panel events are only observed, never consumed.
        return false;
    }
    auto *e = qobject_cast<ItemEdit *>(watched);
    if (!e)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        pressed(e, mouse->position().toPoint(), mouse->button());
        // Not consumed, so the editor still takes focus and places its caret.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release can go missing (a context menu takes the right button's,
        // a window switch takes any): a move without the left button held
        // proves the drag is over, so hovering never moves an item.
        if (!(mouse->buttons() & Qt::LeftButton))
            dragging_ = false;
        // Returning true while dragging keeps the line edit from selecting text as the pointer
        // moves.
        return dragging_ && e == dragEditor_ && dragged(e, mouse->position().toPoint());
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
        dragging_ = false;
        return false;
    case QEvent::MouseButtonDblClick:
        dragging_ = false;
        if (mode_ != Mode::Lock)
            return false;
        openFontDialog(e);
        return true;
    case QEvent::KeyPress:
        return keyPressed(e, static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

void ItemMover::pressed(ItemEdit *e, QPoint at, Qt::MouseButton button)
{
    // Only the left button drags: the right one opens the editor's context
    // menu, which keeps the release for itself.
    dragging_ = mode_ == Mode::Move && button == Qt::LeftButton;
    dragEditor_ = e;
    pressAt_ = at;
    const ItemGroup g = e->group();
    if (readout_)
        readout_(moving::readout(g, e->index(), record_.name(g, e->index()), e->pos(), moving::Moment::Press));
}

bool ItemMover::dragged(ItemEdit *e, QPoint at)
{
    if (!moving::isMovable(e->group(), e->row()))
        return false;
    // The grabbed point stays under the pointer.
    moveEditorTo(e, e->pos() + (at - pressAt_));
    return true;
}

void ItemMover::moveEditorTo(ItemEdit *e, QPoint to)
{
    const ItemGroup g = e->group();
    const int k = e->index();
    if (!moving::isMovable(g, e->row()))
        return;

    const QList<ItemEdit *> &editors = canvas_.editors(g);
    // The moving rules work on a snapshot of the built positions and each row's offset. The
    // widgets are then moved only where the snapshot changed.
    moving::GroupPositions places{canvas_.builtCount(g), canvas_.builtRows(g), {}};
    places.at.reserve(size_t(editors.size()));
    for (ItemEdit *x : editors)
        places.at.push_back(x->pos());
    std::vector<int> offsets;
    for (int row = 1; row <= places.rows; ++row)
        offsets.push_back(moving::rowOffset(record_, g, row));
    moving::moveGroup(places, g, k, to, offsets);
    for (qsizetype i = 0; i < editors.size(); ++i)
        if (editors[i]->pos() != places.at[size_t(i)])
            editors[i]->move(places.at[size_t(i)]);

    if (g == ItemGroup::Payee || g == ItemGroup::Remitter)
        canvas_.placePickButtons(g, k);

    // The record is written after the widgets, from the requested point and the group's built box
    // count.
    moving::writeMove(record_, g, k, to, canvas_.builtCount(g));
    if (readout_)
        readout_(moving::readout(g, k, record_.name(g, k), e->pos(), moving::Moment::Move));
}

bool ItemMover::keyPressed(ItemEdit *e, QKeyEvent *key)
{
    if (mode_ == Mode::Move) {
        auto step = moving::arrowStep(key->key());
        if (!step)
            return false;
        moveEditorTo(e, e->pos() + *step);
        // Left and Right keep moving the caret; Up and Down mean nothing to a
        // line editor and would otherwise scroll the bill away.
        return step->y() != 0;
    }
    // Modifier keys pass through, so Shift or Ctrl alone never moves the focus on.
    if (!isPassword(e->group()) || isModifierOnly(key->key()))
        return false;
    // The key lands in this box first, then the focus moves on.
    QPointer<ItemEdit> box(e);
    // Called through QObject because event() is protected in the widget classes. The filter then
    // returns true, so the key is not delivered twice.
    static_cast<QObject *>(e)->event(key);
    // If handling the key destroyed the box, there is no next box to find.
    if (!box)
        return true;
    // The next box is chosen from both password groups' built counts. If its editor is not built,
    // the focus stays where it is.
    moving::BoxRef next = moving::nextPasswordBox(e->group(), e->index(), canvas_.builtCount(ItemGroup::PasswordBoxes1),
                                                  canvas_.builtCount(ItemGroup::PasswordBoxes2));
    if (ItemEdit *target = canvas_.editor(next.group, next.k))
        target->setFocus(Qt::OtherFocusReason);
    return true;
}

void ItemMover::openFontDialog(ItemEdit *e)
{
    // A later row of an attached group stands for its column.
    showFontSizeDialog(prompter_, canvas_, record_, e->group(), e->index());
    // The dialog is modal, and any drag state from before it opened is dropped when it returns.
    dragging_ = false;
}
