#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// "作废票据": why the bill shown is voided, chosen from the usual reasons or
// typed. "确定" stays off until there is a reason.
class VoidReasonDialog : public QDialog {
    Q_OBJECT
public:
    VoidReasonDialog(const QString &serial, QWidget *parent = nullptr);

    QString reason() const;
    QComboBox *reasonBox() const { return reasonBox_; }

private:
    QComboBox *reasonBox_ = nullptr;
    QPushButton *okButton_ = nullptr;
};
