#include "editor/CountDialogs.h"

#include "common/Prompter.h"
#include "templates/DanJuCanShu.h"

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
    for (Count &count : counts) {
        auto *spin = new QSpinBox(this);
        spin->setObjectName(count.objectName);
        spin->setRange(0, count.maximum);
        spin->setValue(qBound(0, count.value, count.maximum));
        connect(spin, &QSpinBox::valueChanged, this, [write = std::move(count.write)](int value) {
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

void showXiaoXieCountDialog(Prompter &prompter, int xiaoXie1Count, std::function<void(int)> writeXiaoXie1Count)
{
    CountDialog dialog(QStringLiteral("XiaoXieCountDialog"), QStringLiteral("小写金额显示位数"),
                       {{QStringLiteral("XiaoXie1_Count"), QStringLiteral("小写金额位数"), xiaoXie1Count,
                         std::move(writeXiaoXie1Count), DanJuCanShu::ItemCapacity}});
    prompter.exec(dialog);
}

void showMimaCountDialog(Prompter &prompter, int mima1Count, int mima2Count,
                         std::function<void(int)> writeMima1Count, std::function<void(int)> writeMima2Count)
{
    CountDialog dialog(QStringLiteral("MimaCountDialog"), QStringLiteral("密码位数定义"),
                       {{QStringLiteral("Mima1_Count"), QStringLiteral("第一行密码位数"), mima1Count,
                         std::move(writeMima1Count), DanJuCanShu::MimaCapacity},
                        {QStringLiteral("Mima2_Count"), QStringLiteral("第二行密码位数"), mima2Count,
                         std::move(writeMima2Count), DanJuCanShu::MimaCapacity}});
    prompter.exec(dialog);
}
