#pragma once
#include "templates/TemplateRecord.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class BillCanvas;
class ItemEdit;
class Prompter;
class QAbstractButton;
class QKeyEvent;
class QWidget;

// Moving the editors of the bill canvas over the picture. In lock mode (the
// mode at start) the editors are for typing, and a double-click opens the
// font and size dialog; in move mode a drag or an arrow key moves an editor
// and what its group moves with it, and writes the new places into the
// template record at once. A drag lasts while the left button is held: it ends
// on the release, on any move without the left button, and when the editor
// loses the focus. Every press and every move reports the place in
// millimetres through the readout callback.
//
// Outside move mode a key press in a password box moves the focus on to the
// next box, after the key has landed in the box.
//
// The mover watches the editors of each build of the canvas by itself.
class ItemMover : public QObject {
    Q_OBJECT
public:
    enum class Mode { Lock, Move };
    using Readout = std::function<void(const QString &)>;

    // panel is the picture panel (billPanel) the editors lie on: a mouse move over
    // it, outside the editors, ends a drag. record is the template record the
    // canvas was built from; it must outlive the mover.
    ItemMover(BillCanvas &canvas, TemplateRecord &record, QWidget *panel, Prompter &prompter, Readout readout,
              QObject *parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    // lockMoveButton (lock) and unlockMoveButton (move): pressing one releases the
    // other and sets the mode. The lock button is pressed at start.
    void bindModeButtons(QAbstractButton *lockButton, QAbstractButton *moveButton);

    bool dragging() const { return dragging_; }

    // Moves editor e to `to` with its group's rule, writes the record and shows
    // the readout; nothing for an editor that is not movable.
    void moveEditorTo(ItemEdit *e, QPoint to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchEditors();
    void syncButtons();
    void pressed(ItemEdit *e, QPoint at, Qt::MouseButton button);
    bool dragged(ItemEdit *e, QPoint at);
    bool keyPressed(ItemEdit *e, QKeyEvent *key);
    void openFontDialog(ItemEdit *e);

    BillCanvas &canvas_;
    TemplateRecord &record_;
    QWidget *panel_;
    Prompter &prompter_;
    Readout readout_;
    Mode mode_ = Mode::Lock;
    bool dragging_ = false;
    QPoint pressAt_;
    QPointer<ItemEdit> dragEditor_;
    QPointer<QAbstractButton> lockButton_;
    QPointer<QAbstractButton> moveButton_;
};
