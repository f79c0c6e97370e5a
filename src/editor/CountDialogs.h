#pragma once
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class Prompter;
class QSpinBox;

// A dialog of box counts: one spinner per count, each writing its new value
// through its callback as soon as it changes (so the template record in
// memory follows every arrow click), and "返回" to close. The caller rebuilds
// the canvas once the dialog has closed.
class CountDialog : public QDialog {
    Q_OBJECT
public:
    struct Count {
        QString objectName; // the spinner's object name
        QString label;
        int value = 0;
        std::function<void(int)> write;
        int maximum = 0; // the most boxes the template record holds
    };

    CountDialog(const QString &objectName, const QString &caption, std::vector<Count> counts,
                QWidget *parent = nullptr);

    QSpinBox *spinner(int index) const { return spinners_.at(size_t(index)); }

private:
    std::vector<QSpinBox *> spinners_;
};

// "定义一组小写金额位数": the count of amount digit boxes ① (digitBoxes1Count).
void showDigitBoxCountDialog(Prompter &prompter, int digitBoxes1Count, std::function<void(int)> writeDigitBoxes1Count);

// "定义密码位数": the counts of the two password groups (passwordBoxes1Count, passwordBoxes2Count).
void showPasswordBoxCountDialog(Prompter &prompter, int passwordBoxes1Count, int passwordBoxes2Count,
    std::function<void(int)> writePasswordBoxes1Count, std::function<void(int)> writePasswordBoxes2Count);
