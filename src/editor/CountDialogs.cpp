/*
 * Builds small modal dialogs of spin boxes for box counts. Each Count gives one spinner whose
 * range is 0 to its maximum, and every change goes straight to that count's callback. The two show
 * functions fill in the counts for the digit boxes and for the two password rows, then run the
 * dialog through the prompter and return once "返回" closes it.
 */
#include "editor/CountDialogs.h"

#include "common/Prompter.h"
#include "templates/TemplateRecord.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CountDialog::CountDialog(const QString &objectName, const QString &caption, std::vector<Count> counts,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // counts is taken by value, so each callback can be moved out into its own spinner's
    // connection.
    for (Count &count : counts) {
        auto *spin = new QSpinBox(this);
        spin->setObjectName(count.objectName);
        spin->setRange(0, count.maximum);
        // A stored value outside 0..maximum is shown clamped: 25 with maximum 20 shows 20. The
        // callback is connected only after this, so opening the dialog writes nothing.
        spin->setValue(qBound(0, count.value, count.maximum));
        connect(spin, &QSpinBox::valueChanged, this, [write = std::move(count.write)](int value) {
            // An empty callback leaves the spinner working but writes nowhere.
            if (write)
                write(value);
        });
        form->addRow(count.label, spin);
        spinners_.push_back(spin);
    }
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(back, 0, Qt::AlignHCenter);
}

void showDigitBoxCountDialog(Prompter &prompter, int digitBoxes1Count, std::function<void(int)> writeDigitBoxes1Count)
{
    CountDialog dialog(QStringLiteral("DigitBoxCountDialog"), QStringLiteral("小写金额显示位数"),
                       {{QStringLiteral("digitBoxes1Count"), QStringLiteral("小写金额位数"), digitBoxes1Count,
                         std::move(writeDigitBoxes1Count), TemplateRecord::ItemCapacity}});
    prompter.exec(dialog);
}

void showPasswordBoxCountDialog(Prompter &prompter, int passwordBoxes1Count, int passwordBoxes2Count,
    std::function<void(int)> writePasswordBoxes1Count, std::function<void(int)> writePasswordBoxes2Count)
{
    CountDialog dialog(QStringLiteral("PasswordBoxCountDialog"), QStringLiteral("密码位数定义"),
                       {{QStringLiteral("passwordBoxes1Count"), QStringLiteral("第一行密码位数"), passwordBoxes1Count,
                         std::move(writePasswordBoxes1Count), TemplateRecord::PasswordBoxCapacity},
                        {QStringLiteral("passwordBoxes2Count"), QStringLiteral("第二行密码位数"), passwordBoxes2Count,
                         std::move(writePasswordBoxes2Count), TemplateRecord::PasswordBoxCapacity}});
    prompter.exec(dialog);
}
