#include "editor/FontSizeDialog.h"

#include "common/Prompter.h"
#include "editor/BillCanvas.h"
#include "editor/CanvasRules.h"
#include "editor/FontSizeRules.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

namespace {

// An up-down control whose value counts only when its arrows (or the arrow
// keys) step it; what is typed into its field waits for the next step.
class UpDownBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<void(int)> onStep;

    void nameField(const QString &name) { lineEdit()->setObjectName(name); }

    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        if (onStep)
            onStep(value());
    }
};

UpDownBox *upDown(QWidget *parent, const char *name, const char *fieldName, int min, int max, int value)
{
    auto *box = new UpDownBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->nameField(QString::fromLatin1(fieldName));
    box->setRange(min, max);
    box->setSingleStep(1);
    box->setValue(value);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFontSetw::TFontSetw(BillCanvas &canvas, DanJuCanShu &record, Prompter &prompter, ItemGroup group, int k,
                     QWidget *parent)
    : QDialog(parent), canvas_(canvas), record_(record), prompter_(prompter), group_(group), k_(k)
{
    setObjectName(QStringLiteral("TFontSetw"));
    setWindowTitle(QStringLiteral("调整打印内容宽度、高度、字体"));
    QFont dialogFont = font();
    dialogFont.setFamilies({QStringLiteral("宋体")});
    setFont(dialogFont);

    const ItemFont shown = fontsize::dialogFont(record_, group_, k_);
    Edit1 = new QLineEdit(shown.Name, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QString::number(shown.Size), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit *e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }

    const ItemEdit *sized = canvas_.editor(group_, fontsize::sizeSource(group_, k_));
    const int width = sized ? sized->width() : record_.placedRect(group_, k_).Width;
    const int height = sized ? sized->height() : record_.placedRect(group_, k_).Height;
    auto *w = upDown(this, "UpDown1", "Edit3", fontsize::MinWidth, fontsize::MaxWidth, width);
    w->onStep = [this](int v) { applyWidth(v); };
    UpDown1 = w;
    auto *h = upDown(this, "UpDown2", "Edit4", fontsize::MinHeight, fontsize::MaxHeight, height);
    h->onStep = [this](int v) { applyHeight(v); };
    UpDown2 = h;

    Button1 = new QPushButton(QStringLiteral("返回"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label(this, "Label1", QStringLiteral("字体名称")), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(label(this, "Label2", QStringLiteral("大小")), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(label(this, "Label3", QStringLiteral("编辑框 宽度")), 2, 0);
    grid->addWidget(UpDown1, 2, 1);
    grid->addWidget(label(this, "Label4", QStringLiteral("高度")), 3, 0);
    grid->addWidget(UpDown2, 3, 1);
    grid->addWidget(Button1, 4, 1, Qt::AlignRight);
}

bool TFontSetw::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::MouseButtonRelease) {
        chooseFont();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QList<ItemEdit *> TFontSetw::scopeEditors() const
{
    QList<ItemEdit *> editors;
    switch (fontsize::scopeOf(group_)) {
    case fontsize::Scope::Item:
        if (ItemEdit *e = canvas_.editor(group_, k_))
            editors.append(e);
        break;
    case fontsize::Scope::Column:
        for (int row = 1; row <= canvas_.builtRows(group_); ++row)
            if (ItemEdit *e = canvas_.editor(group_, k_, row))
                editors.append(e);
        break;
    case fontsize::Scope::Group:
        editors = canvas_.editors(group_);
        break;
    }
    return editors;
}

int TFontSetw::boxesOnCanvas() const { return canvas_.builtCount(group_); }

void TFontSetw::chooseFont()
{
    const ItemEdit *source = canvas_.editor(group_, fontsize::chooserSource(group_, k_));
    std::optional<QFont> chosen = prompter_.chooseFont(source ? source->font() : font());
    if (!chosen)
        return;
    for (ItemEdit *e : scopeEditors())
        e->setFont(*chosen);
    ItemFont stored{chosen->family(), chosen->pointSize()};
    if (stored.Size <= 0) // a font given in pixels: its size in points, rounded
        stored.Size = qRound(chosen->pointSizeF());
    Edit1->setText(stored.Name);
    Edit2->setText(QString::number(stored.Size));
    fontsize::storeFont(record_, group_, k_, stored, boxesOnCanvas());
}

void TFontSetw::applyWidth(int width)
{
    for (ItemEdit *e : scopeEditors())
        e->resize(width, e->height());
    fontsize::storeWidth(record_, group_, k_, width, boxesOnCanvas());
    followPickButtons();
}

void TFontSetw::applyHeight(int height)
{
    for (ItemEdit *e : scopeEditors())
        e->resize(e->width(), height);
    fontsize::storeHeight(record_, group_, k_, height, boxesOnCanvas());
}

void TFontSetw::followPickButtons()
{
    ItemEdit *e = canvas_.editor(group_, k_);
    if (!e || fontsize::scopeOf(group_) != fontsize::Scope::Item)
        return;
    const QRect at = canvas::pickButtonGeometry(e->geometry(), e->y());
    for (QToolButton *b : {canvas_.accountButton(group_, k_), canvas_.singleButton(group_, k_)})
        if (b)
            b->setGeometry(at);
}

void showFontSizeDialog(Prompter &prompter, BillCanvas &canvas, DanJuCanShu &record, ItemGroup group, int k)
{
    TFontSetw dialog(canvas, record, prompter, group, k);
    prompter.exec(dialog);
}
