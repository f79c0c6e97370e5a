/*
 * Builds the two small modal message dialogs: a notice with one confirming button, and a yes/no
 * question. Both show their text through redText and are finished by fixBorder. Each button is
 * wired to accept or reject, so the caller reads the answer from the dialog's result.
 */
#include "app/MessageWindows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A centred, wrapping label at least 300 pixels wide, whose text is red because it is set in the
// palette's WindowText role, the role a QLabel paints its text with.
static QLabel *redText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName("message");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(16);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    label->setMinimumWidth(300);
    return label;
}

// A fixed dialog border: no resizing, no help or maximise buttons.
static void fixBorder(QDialog *d)
{
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                      | Qt::WindowCloseButtonHint);
    // This needs the dialog's layout already set, which is why both constructors call fixBorder
    // last; the dialog then takes exactly its layout's size hint.
    d->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

NoticeWindow::NoticeWindow(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName("noticeWindow");
    setWindowTitle(QStringLiteral("软件提示"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(redText(text, this));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    fixBorder(this);
}

QuestionWindow::QuestionWindow(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName("questionWindow");
    setWindowTitle(QStringLiteral("提示窗口"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(redText(text, this));
    auto *buttons = new QHBoxLayout;
    auto *yes = new QPushButton(QStringLiteral("是"), this);
    yes->setObjectName("yesButton");
    auto *no = new QPushButton(QStringLiteral("否"), this);
    no->setObjectName("noButton");
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    layout->addLayout(buttons);
    fixBorder(this);
}
