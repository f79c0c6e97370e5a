/*
 * Asks which reason voids the bill with the given print serial, offering the stored reasons in an
 * editable box. "确定" accepts and "取消" rejects. The caller reads the trimmed text through reason()
 * after the dialog is accepted.
 */
#include "app/VoidReasonDialog.h"
#include "store/PrintHistory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VoidReasonDialog::VoidReasonDialog(const QString &serial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("voidReasonDialog"));
    setWindowTitle(QStringLiteral("作废票据"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("作废打印序号为 %1 的票据。").arg(serial), this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("作废原因："), this));
    reasonBox_ = new QComboBox(this);
    reasonBox_->setObjectName(QStringLiteral("voidReasonBox"));
    reasonBox_->setEditable(true);
    reasonBox_->addItems(store::history::voidReasons());
    // No item is selected at first, so the box starts empty and "确定" stays disabled until a reason
    // is picked or typed.
    reasonBox_->setCurrentIndex(-1);
    reasonBox_->setMinimumWidth(200);
    // The limit applies to what is typed in the line edit.
    reasonBox_->lineEdit()->setMaxLength(store::history::VoidReasonLength);
    reasonBox_->lineEdit()->setPlaceholderText(QStringLiteral("选择或填写"));
    row->addWidget(reasonBox_, 1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton_ = new QPushButton(QStringLiteral("确定"), this);
    okButton_->setObjectName(QStringLiteral("voidOkButton"));
    okButton_->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("voidCancelButton"));
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    // Text made only of spaces keeps "确定" disabled, which matches the trimming in reason().
    connect(reasonBox_, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { okButton_->setEnabled(!text.trimmed().isEmpty()); });
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString VoidReasonDialog::reason() const
{
    // Surrounding spaces are dropped, so a chosen reason and the same reason typed with padding
    // come out equal.
    return reasonBox_->currentText().trimmed();
}
