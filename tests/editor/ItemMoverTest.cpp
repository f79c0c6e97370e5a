/*
 * Drives ItemMover through real mouse, key and focus events on the canvas editors and checks what
 * it moves, stores and reports. The mover starts in lock mode and switches to move mode through
 * its bound mode buttons. Every position it reports goes through the readout callback into
 * `readouts`. A drag runs from a left press through one move to the release, and it carries whole
 * lines, columns or pick buttons according to the group. Record rectangles change in step with the
 * editors. The reported millimetres are consistent with 25.4/96 mm per pixel, e.g. 228 px gives
 * 60.32 mm.
 */
#include "editor/ItemMover.h"

#include "MoverCanvas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

class ItemMoverTest : public ::testing::Test, protected MoverCanvas {
protected:
    ItemMoverTest()
    {
        // Both buttons are owned by the window, and the mover is bound to them before any test
        // clicks one.
        lockMoveButton = new QToolButton(&window);
        unlockMoveButton = new QToolButton(&window);
        mover.bindModeButtons(lockMoveButton, unlockMoveButton);
    }

    // A drag on editor e: press at `from`, one move to `to`, release there (in
    // the editor's own pixels at the press).
    void drag(QWidget *e, QPoint from, QPoint to)
    {
        // The release is sent at the press point, so any movement comes from the single move event
        // alone.
        QTest::mousePress(e, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), e->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &move);
        QTest::mouseRelease(e, Qt::LeftButton, {}, from);
    }

    QStringList readouts;
    // The mover is a member, so it is constructed with the fixture's canvas, record, bill panel
    // and prompter before the constructor binds its buttons.
    ItemMover mover{*canvas, record, host.billPanel, prompter, [this](const QString &t) { readouts << t; }};
    QToolButton *lockMoveButton = nullptr;
    QToolButton *unlockMoveButton = nullptr;
};

TEST_F(ItemMoverTest, DraggingADigitBoxMovesItAloneSidewaysAndItsWholeLineUp)
{
    unlockMoveButton->click();
    ASSERT_EQ(mover.mode(), ItemMover::Mode::Move);
    EXPECT_FALSE(lockMoveButton->isChecked());

    ItemEdit *box3 = edit(ItemGroup::DigitBoxes1, 3);
    // From box 3 at 228, the box alone moves 2 to the right, to 230, while all five boxes go up 5,
    // from 60 to 55.
    drag(box3, {4, 8}, {6, 3}); // 2 right, 5 up
    EXPECT_FALSE(mover.dragging());

    for (int j = 1; j <= 5; ++j) {
        SCOPED_TRACE(j);
        const int left = 200 + 14 * (j - 1) + (j == 3 ? 2 : 0);
        EXPECT_EQ(edit(ItemGroup::DigitBoxes1, j)->pos(), QPoint(left, 55));
        EXPECT_EQ(record.digitBoxes1Rect(j), (ItemRect{left, 55, 12, 16}));
    }
    // One readout is made at the press and one after the move: 228 px and 60 px give 60.32 mm and
    // 15.87 mm, and 230 px and 55 px give 60.85 mm and 14.55 mm.
    ASSERT_EQ(readouts.size(), 2);
    EXPECT_EQ(readouts[0], u("当前位置 小写金额：3位（  60.32mm, 15.87mm  ）"));
    EXPECT_EQ(readouts[1], u("当前位置 （  60.85mm, 14.55mm  ）"));
}

TEST_F(ItemMoverTest, AnAttachedColumnMovesFromItsFirstRowOnly)
{
    unlockMoveButton->click();
    ItemEdit *row2 = edit(ItemGroup::AttachedTable1, 2, 2);
    const QPoint row2At = row2->pos();
    // Dragging a second row moves neither that row nor the stored column.
    drag(row2, {5, 5}, {15, 25});
    EXPECT_EQ(row2->pos(), row2At);
    EXPECT_EQ(record.attachedTable1Rect(2), (ItemRect{80, 200, 50, 18}));

    ItemEdit *first = edit(ItemGroup::AttachedTable1, 2);
    // The move of (+3, -10) takes column 2 from (80, 200) to (83, 190), and its rows follow 19
    // pixels apart.
    drag(first, {5, 5}, {8, -5}); // to (83, 190)
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(edit(ItemGroup::AttachedTable1, 2, row)->pos(), QPoint(83, 190 + (row - 1) * 19));
        EXPECT_EQ(edit(ItemGroup::AttachedTable1, 1, row)->pos(), QPoint(20, 200 + (row - 1) * 19));
    }
    EXPECT_EQ(record.attachedTable1Rect(2), (ItemRect{83, 190, 50, 18}));
    EXPECT_EQ(record.attachedTable1Rect(1), (ItemRect{20, 200, 50, 18}));
    // 83 px and 190 px read as 21.96 mm and 50.26 mm.
    EXPECT_EQ(readouts.last(), u("当前位置 列2（  21.96mm, 50.26mm  ）"));
}

TEST_F(ItemMoverTest, AttachedDigitsMoveTheirColumnSidewaysAndEveryRowUp)
{
    unlockMoveButton->click();
    ItemEdit *box2 = edit(ItemGroup::AttachedTable1DigitBoxes, 2);
    // A move of (+1, -2) shifts only box 2 sideways, to 250 + 14 + 1 = 265, but it lifts every box
    // in every row to 198.
    drag(box2, {3, 3}, {4, 1}); // 1 right, 2 up
    for (int row = 1; row <= 3; ++row)
        for (int j = 1; j <= 4; ++j) {
            SCOPED_TRACE(QStringLiteral("row %1 box %2").arg(row).arg(j).toStdString());
            EXPECT_EQ(edit(ItemGroup::AttachedTable1DigitBoxes, j, row)->pos(),
                      QPoint(250 + 14 * (j - 1) + (j == 2 ? 1 : 0), 198 + (row - 1) * 19));
        }
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(record.attachedTable1DigitBoxesRect(j).Top, 198);
    EXPECT_EQ(record.attachedTable1DigitBoxesRect(2).Left, 265);
}

TEST_F(ItemMoverTest, PayeeItemTakesItsPickButtonsAlong)
{
    unlockMoveButton->click();
    ItemEdit *payee = edit(ItemGroup::Payee, 1);
    drag(payee, {10, 5}, {10, 35}); // 30 down
    // Payee 2 stays put, and both pick buttons follow to the right edge, 2 + 80 = 82.
    EXPECT_EQ(payee->pos(), QPoint(2, 40));
    EXPECT_EQ(edit(ItemGroup::Payee, 2)->pos(), QPoint(100, 10));
    EXPECT_EQ(record.payeeRect(1), (ItemRect{2, 40, 80, 20}));
    EXPECT_EQ(canvas->accountButton(ItemGroup::Payee, 1)->pos(), QPoint(82, 40));
    EXPECT_EQ(canvas->singleButton(ItemGroup::Payee, 1)->pos(), QPoint(82, 40));
    // The press at (2, 10) reads .53 mm and 2.65 mm, and the reading after the drag to top 40 is
    // 10.58 mm; the leading zero is dropped.
    EXPECT_EQ(readouts.first(), u("当前位置 收款人（  .53mm, 2.65mm  ）"));
    EXPECT_EQ(readouts.last(), u("当前位置 收款人（  .53mm, 10.58mm  ）"));
}

TEST_F(ItemMoverTest, LockModeShowsThePlaceButMovesNothing)
{
    ASSERT_EQ(mover.mode(), ItemMover::Mode::Lock);
    EXPECT_TRUE(lockMoveButton->isChecked());
    ItemEdit *payee = edit(ItemGroup::Payee, 1);
    drag(payee, {10, 5}, {30, 25});
    EXPECT_EQ(payee->pos(), QPoint(2, 10));
    EXPECT_EQ(record.payeeRect(1), (ItemRect{2, 10, 80, 20}));
    // Lock mode still reports the place once, at the press, but stores nothing.
    EXPECT_EQ(readouts, QStringList{u("当前位置 收款人（  .53mm, 2.65mm  ）")});
}

TEST_F(ItemMoverTest, ArrowKeysMoveOnePixelInMoveModeOnly)
{
    ItemEdit *payee = edit(ItemGroup::Payee, 1);
    payee->setText("abc");
    payee->setCursorPosition(3);
    // In lock mode the arrows only move the caret, and no readout is made.
    QTest::keyClick(payee, Qt::Key_Left);
    QTest::keyClick(payee, Qt::Key_Down);
    EXPECT_EQ(payee->cursorPosition(), 2);
    EXPECT_EQ(payee->pos(), QPoint(2, 10));
    EXPECT_TRUE(readouts.isEmpty());

    unlockMoveButton->click();
    QTest::keyClick(payee, Qt::Key_Left);
    EXPECT_EQ(payee->cursorPosition(), 1); // the caret still moves
    QTest::keyClick(payee, Qt::Key_Down);
    QTest::keyClick(payee, Qt::Key_Down);
    // Left moves the item from 2 to 1, and two Downs take it from 10 to 12.
    EXPECT_EQ(payee->pos(), QPoint(1, 12));
    EXPECT_EQ(record.payeeRect(1), (ItemRect{1, 12, 80, 20}));
    EXPECT_EQ(readouts.last(), u("当前位置 收款人（  .26mm, 3.17mm  ）"));

    // A password box takes its whole group up with it.
    QTest::keyClick(edit(ItemGroup::PasswordBoxes1, 2), Qt::Key_Up);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(record.passwordBoxes1Rect(j).Top, 99);
    EXPECT_EQ(record.passwordBoxes2Rect(1).Top, 100);
    EXPECT_EQ(readouts.last(), u("当前位置 （ 密码一排  83.07mm, 26.19mm  ）"));

    // Later rows of an attached group stay where they are.
    QTest::keyClick(edit(ItemGroup::AttachedTable1, 1, 3), Qt::Key_Right);
    // Row 3 stays at 200 + 2 × 19 = 238, and the column is not moved.
    EXPECT_EQ(edit(ItemGroup::AttachedTable1, 1, 3)->pos(), QPoint(20, 238));
    EXPECT_EQ(record.attachedTable1Rect(1).Left, 20);
}

TEST_F(ItemMoverTest, PasswordKeysLandThenTheFocusMovesOn)
{
    // A typed key stays in its box, and the focus moves on to the next box, from the last box of
    // the first group to the first box of the second.
    QTest::keyClick(edit(ItemGroup::PasswordBoxes1, 1), '1');
    EXPECT_EQ(edit(ItemGroup::PasswordBoxes1, 1)->text(), "1");
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::PasswordBoxes1, 2));

    QTest::keyClick(edit(ItemGroup::PasswordBoxes1, 3), '3');
    EXPECT_EQ(edit(ItemGroup::PasswordBoxes1, 3)->text(), "3");
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::PasswordBoxes2, 1));

    // After a key in box 2 of the second group the focus stays where it is.
    QTest::keyClick(edit(ItemGroup::PasswordBoxes2, 2), '5');
    EXPECT_EQ(edit(ItemGroup::PasswordBoxes2, 2)->text(), "5");
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::PasswordBoxes2, 2));

    // In move mode the keys stay in their box.
    unlockMoveButton->click();
    edit(ItemGroup::PasswordBoxes1, 1)->setFocus();
    QTest::keyClick(edit(ItemGroup::PasswordBoxes1, 1), Qt::Key_Right);
    EXPECT_EQ(window.focusWidget(), edit(ItemGroup::PasswordBoxes1, 1));
}

TEST_F(ItemMoverTest, DoubleClickOpensTheFontDialogInLockModeOnly)
{
    QString opened;
    // The queued handler records which dialog opened and accepts it, without running it.
    prompter.dialogs.push_back([&](QDialog &d) {
        opened = d.objectName();
        return int(QDialog::Accepted);
    });
    QTest::mouseDClick(edit(ItemGroup::DigitBoxes1, 2), Qt::LeftButton);
    EXPECT_EQ(opened, "FontSizeDialog");
    EXPECT_TRUE(prompter.dialogs.empty());

    unlockMoveButton->click();
    QTest::mouseDClick(edit(ItemGroup::DigitBoxes1, 2), Qt::LeftButton);
    // After the lock mode dialog, the double click in move mode adds no further dialog request and
    // leaves no drag running.
    EXPECT_EQ(prompter.texts("dialog").size(), 1);
    EXPECT_FALSE(mover.dragging());
}

TEST_F(ItemMoverTest, AMoveOverThePictureEndsADrag)
{
    unlockMoveButton->click();
    QTest::mousePress(edit(ItemGroup::Payee, 2), Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(mover.dragging());
    // The move goes to the bill panel itself at a point away from the editors, and that alone ends
    // the drag started on payee 2.
    QMouseEvent move(QEvent::MouseMove, QPointF(600, 300), QPointF(600, 300), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(host.billPanel, &move);
    EXPECT_FALSE(mover.dragging());
}

TEST_F(ItemMoverTest, ADragLastsOnlyWhileTheLeftButtonIsHeld)
{
    // Presses whose release never comes: a right click's goes to the context
    // menu, and a left press can lose its release to a menu or another window.
    struct Case {
        const char *what;
        Qt::MouseButton button;
        std::function<void(ItemEdit *)> interrupt; // after the press
    } cases[] = {
        {"a right press", Qt::RightButton, [](ItemEdit *) {}},
        {"a left press, then a move with no button held", Qt::LeftButton,
         [](ItemEdit *e) {
             QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), e->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(e, &move);
         }},
        {"a left press, then the focus goes", Qt::LeftButton,
         [](ItemEdit *e) {
             QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
             QApplication::sendEvent(e, &out);
         }},
    };
    unlockMoveButton->click();
    ItemEdit *payee = edit(ItemGroup::Payee, 1);
    const QByteArray before = record.bytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sent straight to the editor: through the window, a right press would
        // open the context menu, whose own loop waits for a user.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), payee->mapToGlobal(QPointF(5, 5)), c.button,
                          c.button, Qt::NoModifier);
        // Each press is sent straight to the editor, and any interruption must leave no drag
        // behind.
        QApplication::sendEvent(payee, &press);
        c.interrupt(payee);
        EXPECT_FALSE(mover.dragging());

        // Hovering afterwards moves nothing and writes nothing.
        for (int step = 1; step <= 5; ++step) {
            // Five hover steps then move away from the press point, and they must change neither
            // the position nor the record bytes.
            QMouseEvent hover(QEvent::MouseMove, QPointF(5 + 10 * step, 5 + 7 * step),
                              payee->mapToGlobal(QPointF(5 + 10 * step, 5 + 7 * step)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(payee, &hover);
        }
        EXPECT_EQ(payee->pos(), QPoint(2, 10));
        EXPECT_EQ(record.bytes(), before);
    }

    // A drag pressed on one editor never moves another the pointer passes.
    QTest::mousePress(payee, Qt::LeftButton, {}, {5, 5});
    ItemEdit *other = edit(ItemGroup::Payee, 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(9, 9), other->mapToGlobal(QPointF(9, 9)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The move carries the left button but goes to payee 2, which must stay at (100, 10).
    QApplication::sendEvent(other, &move);
    EXPECT_EQ(other->pos(), QPoint(100, 10));
    EXPECT_EQ(record.bytes(), before);
    // The release closes the drag begun on payee 1.
    QTest::mouseRelease(payee, Qt::LeftButton, {}, {5, 5});
}

TEST_F(ItemMoverTest, WatchesTheEditorsOfEveryNewBuild)
{
    record.setPayeeRect(1, {50, 50, 80, 20});
    // After the rebuild replaces the editors, a key on the new payee editor still moves it, from
    // 50 to 51.
    canvas->rebuildCanvas(record);
    unlockMoveButton->click();
    QTest::keyClick(edit(ItemGroup::Payee, 1), Qt::Key_Right);
    EXPECT_EQ(record.payeeRect(1).Left, 51);
}

} // namespace
