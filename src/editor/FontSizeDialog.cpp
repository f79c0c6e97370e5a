/*
 * Runs the dialog that changes one canvas item's font, width and height, and pushes each change at
 * once into both the canvas editors and the template record. The fontsize rules decide which
 * editors a change reaches (through scopeEditors) and which record entries it is stored into,
 * given how many boxes of the group are built on the canvas. The width and height fields are spin
 * boxes that act only on steps. The two read-only font fields open the font chooser when clicked,
 * and closing with "返回" keeps everything already applied.
 */
#include "editor/FontSizeDialog.h"

#include "common/Prompter.h"
#include "editor/BillCanvas.h"
#include "editor/FontSizeRules.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// An up-down control whose value counts only when its arrows (or the arrow
// keys) step it; what is typed into its field waits for the next step.
class UpDownBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<void(int)> onStep;

    void nameField(const QString &name) { lineEdit()->setObjectName(name); }

    // Typing changes value() without a step, so onStep runs only here. The value handed on is the
    // one after QSpinBox has kept the step inside the range.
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
    // onStep is still empty at this point, so setting the starting value applies nothing.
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

FontSizeDialog::FontSizeDialog(BillCanvas &canvas, TemplateRecord &record, Prompter &prompter, ItemGroup group, int k,
                     QWidget *parent)
    : QDialog(parent), canvas_(canvas), record_(record), prompter_(prompter), group_(group), k_(k)
{
    setObjectName(QStringLiteral("FontSizeDialog"));
    setWindowTitle(QStringLiteral("调整打印内容宽度、高度、字体"));
    QFont dialogFont = font();
    dialogFont.setFamilies({QStringLiteral("宋体")});
    setFont(dialogFont);

    const ItemFont shown = fontsize::dialogFont(record_, group_, k_);
    fontNameEdit_ = new QLineEdit(shown.Name, this);
    fontNameEdit_->setObjectName(QStringLiteral("fontNameEdit"));
    fontSizeEdit_ = new QLineEdit(QString::number(shown.Size), this);
    fontSizeEdit_->setObjectName(QStringLiteral("fontSizeEdit"));
    for (QLineEdit *e : {fontNameEdit_, fontSizeEdit_}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }

    // The size shown comes from the built editor that holds the group's size (box 1 for the shared
    // groups). When that editor is not on the canvas, the record's placed rect is used instead.
    const ItemEdit *sized = canvas_.editor(group_, fontsize::sizeSource(group_, k_));
    const int width = sized ? sized->width() : record_.placedRect(group_, k_).Width;
    const int height = sized ? sized->height() : record_.placedRect(group_, k_).Height;
    auto *w = upDown(this, "widthBox", "widthEdit", fontsize::MinWidth, fontsize::MaxWidth, width);
    w->onStep = [this](int v) { applyWidth(v); };
    widthBox_ = w;
    auto *h = upDown(this, "heightBox", "heightEdit", fontsize::MinHeight, fontsize::MaxHeight, height);
    h->onStep = [this](int v) { applyHeight(v); };
    heightBox_ = h;

    backButton_ = new QPushButton(QStringLiteral("返回"), this);
    backButton_->setObjectName(QStringLiteral("backButton"));
    connect(backButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label(this, "fontNameLabel", QStringLiteral("字体名称")), 0, 0);
    grid->addWidget(fontNameEdit_, 0, 1);
    grid->addWidget(label(this, "fontSizeLabel", QStringLiteral("大小")), 1, 0);
    grid->addWidget(fontSizeEdit_, 1, 1);
    grid->addWidget(label(this, "widthLabel", QStringLiteral("编辑框 宽度")), 2, 0);
    grid->addWidget(widthBox_, 2, 1);
    grid->addWidget(label(this, "heightLabel", QStringLiteral("高度")), 3, 0);
    grid->addWidget(heightBox_, 3, 1);
    grid->addWidget(backButton_, 4, 1, Qt::AlignRight);
}

bool FontSizeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Both font fields are read-only. Releasing the mouse over either one opens the chooser, and
    // the event is consumed.
    if ((watched == fontNameEdit_ || watched == fontSizeEdit_) && event->type() == QEvent::MouseButtonRelease) {
        chooseFont();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QList<ItemEdit *> FontSizeDialog::scopeEditors() const
{
    QList<ItemEdit *> editors;
    // Item reaches editor k, Column reaches editor k in each built row, and Group reaches every
    // built editor of the group. A missing editor is skipped.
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

// Passed as n to the store functions, so box groups write entries 1..n. With 12 digit boxes built,
// a new width lands in entries 1 to 12.
int FontSizeDialog::boxesOnCanvas() const { return canvas_.builtCount(group_); }

void FontSizeDialog::chooseFont()
{
    const ItemEdit *source = canvas_.editor(group_, fontsize::chooserSource(group_, k_));
    // The chooser starts from the source editor's font, or from the dialog's own font when that
    // editor is not built. A cancelled choice changes nothing.
    std::optional<QFont> chosen = prompter_.chooseFont(source ? source->font() : font());
    if (!chosen)
        return;
    for (ItemEdit *e : scopeEditors())
        e->setFont(*chosen);
    ItemFont stored{chosen->family(), chosen->pointSize()};
    if (stored.Size <= 0) // a font given in pixels: its size in points, rounded
        stored.Size = qRound(chosen->pointSizeF());
    fontNameEdit_->setText(stored.Name);
    fontSizeEdit_->setText(QString::number(stored.Size));
    fontsize::storeFont(record_, group_, k_, stored, boxesOnCanvas());
}

void FontSizeDialog::applyWidth(int width)
{
    for (ItemEdit *e : scopeEditors())
        e->resize(width, e->height());
    // Only width moves the pick buttons, since they are placed beside the editor. Height leaves
    // them where they are.
    fontsize::storeWidth(record_, group_, k_, width, boxesOnCanvas());
    followPickButtons();
}

void FontSizeDialog::applyHeight(int height)
{
    for (ItemEdit *e : scopeEditors())
        e->resize(e->width(), height);
    fontsize::storeHeight(record_, group_, k_, height, boxesOnCanvas());
}

void FontSizeDialog::followPickButtons()
{
    ItemEdit *e = canvas_.editor(group_, k_);
    // Pick buttons are placed per item only for the Item-scope groups, and only when item k's
    // editor is built.
    if (!e || fontsize::scopeOf(group_) != fontsize::Scope::Item)
        return;
    canvas_.placePickButtons(group_, k_);
}

void showFontSizeDialog(Prompter &prompter, BillCanvas &canvas, TemplateRecord &record, ItemGroup group, int k)
{
    FontSizeDialog dialog(canvas, record, prompter, group, k);
    prompter.exec(dialog);
}
