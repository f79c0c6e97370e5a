/*
 * Builds and keeps the on-screen bill from a TemplateRecord. rebuildCanvas clears every group,
 * reloads the single-choice names and the pick icon, and decodes each item's name and font once.
 * It gives the panel the most used font, then creates the editors of each group; payee and
 * remitter items also get pick buttons and check boxes. Widgets are parented to the host widgets
 * and tracked per group in groups_, indexed by ItemGroup, and every lookup by item and row goes
 * through those lists. Check boxes and the setters write print flags into record_ and show or hide
 * editors, and an event filter on the panel re-places the pick buttons when the panel is resized.
 */
#include "editor/BillCanvas.h"

#include "common/Prompter.h"
#include "common/TextFile.h"
#include "editor/CanvasRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QPixmap>
#include <QToolButton>

namespace {

// The capital characters' background: the light grey of an inactive window
// caption's text on the classic desktop.
const QColor InactiveCaptionTextColor(212, 208, 200);
// Base colour of the editors whose look is canvas::Look::Aqua.
const QColor AquaColor(0, 255, 255);

// Serves both as the fixed check box's text and as the caption measured for its width.
const QString DigitBoxes1Caption = QStringLiteral("一组小写金额");

// Keeps the panel hidden while many children come and go. Each child shown
// or deleted on a visible panel makes the toolkit look for the widget under
// the mouse among all the panel's children, which made a full canvas cost
// quadratic time; shown again, the panel shows its children in one pass.
class PanelHidden {
public:
    // Remembers whether the widget was shown, so a widget that was already hidden, or a null one,
    // is never shown by the destructor.
    explicit PanelHidden(QWidget *w) : w_(w), was_(w && !w->isHidden())
    {
        if (was_)
            w_->hide();
    }
    ~PanelHidden()
    {
        if (was_)
            w_->show();
    }
    // Not copyable: a copy's destructor would show the widget a second time.
    PanelHidden(const PanelHidden &) = delete;
    PanelHidden &operator=(const PanelHidden &) = delete;

private:
    QWidget *w_;
    bool was_;
};

} // namespace

BillCanvas::BillCanvas(const CanvasHost &host, const AppDir &appDir, Prompter &prompter,
                       QObject *parent)
    : QObject(parent), host_(host), appDir_(appDir), prompter_(prompter)
{
    digitBoxes1CheckBox_ = new QCheckBox(DigitBoxes1Caption, host_.otherItemsBox);
    digitBoxes1CheckBox_->setObjectName(QStringLiteral("digitBoxes1CheckBox"));
    // Laid out as the only caption, it takes the first place: left 8, top 16, and 7 pixels per GBK
    // byte plus 20 for the width. Its 6 characters are 12 bytes, which gives 104.
    auto place = canvas::layoutCheckBoxes({DigitBoxes1Caption}).front();
    digitBoxes1CheckBox_->setGeometry(place.Left, place.Top, place.Width, canvas::CheckBoxHeight);
    digitBoxes1CheckBox_->show();
    connect(digitBoxes1CheckBox_, &QCheckBox::toggled, this, &BillCanvas::setDigitBoxes1Printed);
    // A panel made smaller (another picture, another paper width) keeps the
    // pick buttons on it.
    host_.billPanel->installEventFilter(this);

    // Both palettes start from the line-edit palette, so only their base colour differs from a
    // normal editor's.
    QPalette editPalette = QApplication::palette("QLineEdit");
    aquaPalette_ = editPalette;
    aquaPalette_.setColor(QPalette::Base, AquaColor);
    capitalBoxesPalette_ = editPalette;
    capitalBoxesPalette_.setColor(QPalette::Base, InactiveCaptionTextColor);
}

// Editors are stored row by row, so item k of row r sits at (r-1)*count+(k-1). With 4 items per
// row, item 2 of row 3 is index 9. An item or row out of range gives nullptr, not an editor of
// another row.
ItemEdit *BillCanvas::editor(ItemGroup g, int k, int row) const
{
    const Group &grp = groups_[index(g)];
    if (k < 1 || k > grp.count || row < 1 || row > grp.rows)
        return nullptr;
    return grp.editors.value((row - 1) * grp.count + (k - 1), nullptr);
}

// For groups other than payee and remitter these lists stay empty, so value() gives nullptr. A
// built item without a button has a null entry that keeps later items at index k-1.
QToolButton *BillCanvas::accountButton(ItemGroup g, int k) const
{
    return groups_[index(g)].accountButtons.value(k - 1, nullptr);
}

QToolButton *BillCanvas::singleButton(ItemGroup g, int k) const
{
    return groups_[index(g)].singleButtons.value(k - 1, nullptr);
}

QCheckBox *BillCanvas::checkBox(ItemGroup g, int k) const
{
    return groups_[index(g)].checkBoxes.value(k - 1, nullptr);
}

void BillCanvas::placePickButtons(ItemGroup g, int k)
{
    ItemEdit *e = editor(g, k);
    if (!e)
        return;
    // Reads the editor's current geometry, so this must run after the editor has been placed or
    // moved.
    const QRect at = canvas::pickButtonGeometry(e->geometry(), e->y(), host_.billPanel->size());
    for (QToolButton *b : {accountButton(g, k), singleButton(g, k)})
        if (b)
            b->setGeometry(at);
}

bool BillCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // Only payee and remitter items have pick buttons. Each built one is placed again against the
    // new panel size, and the event is always passed on, never filtered out.
    if (watched == host_.billPanel && event->type() == QEvent::Resize)
        for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter})
            for (int k = 1; k <= builtCount(g); ++k)
                placePickButtons(g, k);
    return QObject::eventFilter(watched, event);
}

void BillCanvas::clearCanvas()
{
    // Inside rebuildCanvas the panel is already hidden, so this guard does nothing and the outer
    // guard shows the panel once the build ends.
    PanelHidden quiet(host_.billPanel);
    for (Group &grp : groups_) {
        qDeleteAll(grp.checkBoxes);
        qDeleteAll(grp.singleButtons);
        qDeleteAll(grp.accountButtons);
        // Deleting a child widget takes it off its host parent. Null entries in the button lists
        // are harmless, because deleting nullptr does nothing.
        qDeleteAll(grp.editors);
        // The reset group has count and rows 0, so every lookup returns nullptr until the next
        // build.
        grp = Group{};
    }
}

void BillCanvas::rebuildCanvas(TemplateRecord &record)
{
    PanelHidden quiet(host_.billPanel);
    clearCanvas();
    // Set before the helpers run, since makeEditor and buildNamedItems read *record_.
    record_ = &record;
    loadSingleChoiceNames();
    // Only payee and remitter items get pick buttons, so a template without them never loads the
    // picture or reports it missing.
    if (canvas::itemsToBuild(record, ItemGroup::Payee) > 0 || canvas::itemsToBuild(record, ItemGroup::Remitter) > 0)
        loadPickIcon();

    // Each item's name and font, decoded from the record once (not per row).
    std::array<QList<ItemSource>, AllItemGroups.size()> sources;
    QHash<QString, int> uses;
    for (ItemGroup g : AllItemGroups) {
        const int count = canvas::itemsToBuild(record, g);
        const int rows = canvas::rowsToBuild(record, g);
        QList<ItemSource> &items = sources[index(g)];
        items.reserve(count);
        for (int k = 1; k <= count; ++k) {
            ItemFont f = record.shownFont(g, k);
            // The key is the name and size: a font named A at size 12 gets "A/12", and equal keys
            // share one QFont in fonts_.
            QString key = f.Name + QLatin1Char('/') + QString::number(f.Size);
            items.append({record.name(g, k), key, fontFor(key, f)});
            // Counted per row, because each row makes an editor: an item of a group with 10 rows
            // adds 10 uses.
            uses[key] += rows;
        }
    }
    // The font most editors use becomes the panel's, so those editors inherit
    // it instead of each setting its own (a font change is a costly event).
    commonFontKey_.clear();
    int most = 0;
    // The strict > keeps the first key met among equal counts, and QHash order is unspecified, so
    // a tie may go either way.
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonFontKey_ = it.key();
        }
    // Empty only when no editor is built at all; the panel then keeps its font.
    if (!commonFontKey_.isEmpty())
        host_.billPanel->setFont(fonts_.value(commonFontKey_));

    buildNamedItems(ItemGroup::Payee, host_.payeeItemsBox, sources[index(ItemGroup::Payee)]);
    buildNamedItems(ItemGroup::Remitter, host_.remitterItemsBox, sources[index(ItemGroup::Remitter)]);
    // These groups get editors only, with no pick buttons or check boxes.
    for (ItemGroup g : {ItemGroup::DigitBoxes1, ItemGroup::DigitBoxes2, ItemGroup::PasswordBoxes1,
             ItemGroup::PasswordBoxes2, ItemGroup::AttachedTable1, ItemGroup::AttachedTable2,
             ItemGroup::AttachedTable1DigitBoxes, ItemGroup::AttachedTable2DigitBoxes, ItemGroup::CapitalBoxes})
        buildGroup(g, sources[index(g)]);

    {
        // Blocked so that setting the saved flag does not run setDigitBoxes1Printed, which would
        // write the flag back and toggle the group's editors again.
        QSignalBlocker block(digitBoxes1CheckBox_);
        digitBoxes1CheckBox_->setChecked(record.printFlag(61));
    }
    // Emitted only after every group is built, so handlers see complete editor lists.
    emit built();
}

void BillCanvas::loadSingleChoiceNames()
{
    // Cleared first, so a missing or unreadable file leaves no names and no item gets a
    // single-choice pick button.
    singleNames_.clear();
    QString path = appDir_.path(QStringLiteral("set/single.dat"));
    if (!QFileInfo::exists(path))
        return;
    if (auto lines = textfile::readGbkLines(path))
        singleNames_ = *lines;
}

void BillCanvas::loadPickIcon()
{
    QString path = appDir_.path(QStringLiteral("search.bmp"));
    QPixmap picture;
    if (picture.load(path)) {
        pickIcon_ = QIcon(picture);
        // Reset so that, once the picture has been found, a later missing picture is reported
        // again.
        pickIconMissingReported_ = false;
        return;
    }
    pickIcon_ = QIcon();
    // Said once, not at every template switch; the buttons work without it.
    if (!pickIconMissingReported_) {
        pickIconMissingReported_ = true;
        prompter_.message(QStringLiteral("找不到查找按钮的图片文件 %1，查找按钮将不带图片显示。").arg(path));
    }
}

// Cached per key for the life of the canvas, not per build. Each call returns a copy of the cached
// font.
QFont BillCanvas::fontFor(const QString &key, const ItemFont &f)
{
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont font = QApplication::font("QLineEdit");
        if (!f.Name.isEmpty())
            font.setFamilies({f.Name});
        // A size of 0 or less (a record never set up) keeps the default size.
        if (f.Size > 0)
            font.setPointSize(f.Size);
        it = fonts_.insert(key, font);
    }
    return *it;
}

ItemEdit *BillCanvas::makeEditor(ItemGroup g, int k, int row, const ItemSource &source)
{
    const QString &name = source.name;
    auto *e = new ItemEdit(g, k, row, host_.billPanel);
    // Object names follow the group key: payee item 3 is "skr_Edit3", and row 2 of item 3 in the
    // first attached table is "fb1_Edit2_3".
    QString objectName = canvas::groupKey(g) + QStringLiteral("_Edit");
    if (canvas::hasRows(g))
        objectName += QString::number(row) + QLatin1Char('_');
    e->setObjectName(objectName + QString::number(k));
    // Editors using the panel's common font inherit it and are left untouched.
    if (source.fontKey != commonFontKey_)
        e->setFont(source.font);
    switch (canvas::lookOf(g)) {
    case canvas::Look::Normal:
        break;
    case canvas::Look::Aqua:
        e->setFrame(false);
        e->setPalette(aquaPalette_);
        break;
    case canvas::Look::InactiveCaption:
        e->setFrame(false);
        e->setPalette(capitalBoxesPalette_);
        break;
    }
    e->setMinimumSize(canvas::MinEditorWidth, canvas::MinEditorHeight);
    e->setGeometry(canvas::editorGeometry(*record_, g, k, row, host_.billPanel->size()));
    e->setToolTip(canvas::hint(g, k, row, name));
    // 0 means no limit for the group, and the editor keeps its default maximum length.
    if (int n = canvas::maxLength(g))
        e->setMaxLength(n);
    if (canvas::isReadOnly(g, name))
        e->setReadOnly(true);
    // Setting even an empty text costs a relayout and an accessibility update.
    if (QString text = canvas::initialText(g, k, name); !text.isEmpty())
        e->setText(text);
    // Items not printed are still built, only hidden, so a check box can show them without a
    // rebuild.
    e->setVisible(record_->shown(g, k));
    return e;
}

QToolButton *BillCanvas::makePickButton(const QString &objectName, const QRect &geometry)
{
    auto *b = new QToolButton(host_.billPanel);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    // The button never takes keyboard focus, so clicking it leaves focus in the editor being typed
    // in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(pickIcon_);
    // The icon is 2 pixels smaller than the button each way: 16 × 18 for an 18 × 20 button.
    b->setIconSize(geometry.size() - QSize(2, 2));
    b->setGeometry(geometry);
    b->show();
    return b;
}

void BillCanvas::buildNamedItems(ItemGroup g, QGroupBox *box, const QList<ItemSource> &items)
{
    Group &grp = groups_[index(g)];
    grp.count = canvas::itemsToBuild(*record_, g);
    grp.rows = 1;
    const bool payee = g == ItemGroup::Payee;
    const QString key = canvas::groupKey(g);
    const int selectCount = payee ? record_->payeePickSetCount() : record_->remitterPickSetCount();
    const QString firstSelect = payee ? record_->payeePickSetName(1) : record_->remitterPickSetName(1);

    for (int k = 1; k <= grp.count; ++k) {
        const QString &name = items[k - 1].name;
        ItemEdit *e = makeEditor(g, k, 1, items[k - 1]);
        grp.editors.append(e);

        // A button whose condition does not hold would stay hidden until the
        // next build, so only the shown ones are made.
        QRect at = canvas::pickButtonGeometry(e->geometry(), e->y(), host_.billPanel->size());
        QToolButton *account = nullptr;
        if (canvas::showsAccountPick(selectCount, firstSelect, name)) {
            account = makePickButton(QStringLiteral("%1_Account%2").arg(key).arg(k), at);
            connect(account, &QToolButton::clicked, this, [this, g, k] { emit accountPickClicked(g, k); });
        }
        // Appended even when null, so that entry k-1 always belongs to item k.
        grp.accountButtons.append(account);
        // Made after the account button, so it lies over it when both show.
        QToolButton *single = nullptr;
        if (canvas::showsSinglePick(singleNames_, name)) {
            single = makePickButton(QStringLiteral("%1_Single%2").arg(key).arg(k), at);
            connect(single, &QToolButton::clicked, this, [this, g, k] { emit singlePickClicked(g, k); });
        }
        grp.singleButtons.append(single);

        // Payee and remitter hold up to 60 items, but only items 1 to 30 get a check box;
        // setItemFlag ignores k > 30 for the same reason.
        if (k <= 30) {
            auto *c = new QCheckBox(name, box);
            c->setObjectName(QStringLiteral("%1_CheckBox%2").arg(key).arg(k));
            c->setChecked(record_->shown(g, k));
            connect(c, &QCheckBox::toggled, this, [this, g, k](bool on) { setItemFlag(g, k, on); });
            grp.checkBoxes.append(c);
        }
    }
    placeCheckBoxes(g);
}

void BillCanvas::placeCheckBoxes(ItemGroup g)
{
    const QList<QCheckBox *> &boxes = groups_[index(g)].checkBoxes;
    QStringList captions;
    captions.reserve(boxes.size());
    for (QCheckBox *c : boxes)
        captions.append(c->text());
    // Places come back in caption order, so the i-th box takes the i-th place.
    auto places = canvas::layoutCheckBoxes(captions);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes[i]->setGeometry(places[i].Left, places[i].Top, places[i].Width, canvas::CheckBoxHeight);
        boxes[i]->show();
    }
}

void BillCanvas::buildGroup(ItemGroup g, const QList<ItemSource> &items)
{
    Group &grp = groups_[index(g)];
    grp.count = canvas::itemsToBuild(*record_, g);
    grp.rows = canvas::rowsToBuild(*record_, g);
    grp.editors.reserve(grp.count * grp.rows);
    // Row by row, which is the order editor() indexes by.
    for (int row = 1; row <= grp.rows; ++row)
        for (int k = 1; k <= grp.count; ++k)
            grp.editors.append(makeEditor(g, k, row, items[k - 1]));
}

void BillCanvas::showItemNames()
{
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter}) {
        for (ItemEdit *e : editors(g)) {
            // Read-only items, the payee serial item, are skipped and keep their empty text.
            const QString name = record_ ? record_->name(g, e->index()) : QString();
            if (canvas::isReadOnly(g, name))
                continue;
            e->setText(name);
        }
    }
    namesShown_ = true;
}

void BillCanvas::setItemFlag(ItemGroup g, int k, bool on)
{
    // Before the first build there is no record to write. Payee item k uses flag k and remitter
    // item k uses flag 30+k, so remitter item 5 sets flag 35.
    if (!record_ || k < 1 || k > 30)
        return;
    record_->setPrintFlag(g == ItemGroup::Payee ? k : 30 + k, on);
    if (ItemEdit *e = editor(g, k))
        e->setVisible(on);
    // The check box is synced with its signal blocked, so a call from the program does not come
    // back here through toggled.
    if (QCheckBox *c = checkBox(g, k); c && c->isChecked() != on) {
        QSignalBlocker block(c);
        c->setChecked(on);
    }
}

void BillCanvas::setPayeeItemPrinted(int k, bool on) { setItemFlag(ItemGroup::Payee, k, on); }

void BillCanvas::setRemitterItemPrinted(int k, bool on) { setItemFlag(ItemGroup::Remitter, k, on); }

void BillCanvas::setDigitBoxes1Printed(bool on)
{
    // Without a record only the widgets change.
    if (record_)
        record_->setPrintFlag(61, on);
    for (ItemEdit *e : editors(ItemGroup::DigitBoxes1))
        e->setVisible(on);
    if (digitBoxes1CheckBox_->isChecked() != on) {
        QSignalBlocker block(digitBoxes1CheckBox_);
        digitBoxes1CheckBox_->setChecked(on);
    }
}
