#pragma once
#include <QList>
#include <QObject>
#include <QString>

class Prompter;
class QLineEdit;
namespace store {
class Dataset;
}

// Line edits bound to fields of a dataset's current row: each shows its
// field's value and follows every move; typing puts the row into edit state
// and assigns the text. Enter moves to the next edit; Enter in the last one
// goes to the next row, appending one after the last, and back to the first
// edit. Errors go to the standard error report.
class BoundEdits : public QObject {
    Q_OBJECT
public:
    BoundEdits(store::Dataset &ds, Prompter &prompter, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    void clear();
    const QList<QLineEdit *> &edits() const { return edits_; }
    QString fieldOf(const QLineEdit *edit) const;
    // Shows the current row's values.
    void refresh();
    // Enter in an edit.
    void enterPressed(QLineEdit *edit);

signals:
    // A double-click in one of the edits.
    void doubleClicked(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed(QLineEdit *edit, const QString &text);

    store::Dataset &ds_;
    Prompter &prompter_;
    QList<QLineEdit *> edits_;
    QList<QString> fields_;
    bool refreshing_ = false;
};
