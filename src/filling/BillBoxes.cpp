/*
 * Writes the texts that the amount, seal and date rules compute onto the canvas's editors, and
 * reads back the texts that carry the amount so they can be checked. Each function takes the
 * editors of one item group from the canvas. It writes only as many entries as both the editors
 * and the computed texts cover, so when a template has fewer boxes the extra texts are dropped
 * without notice. Payee and remitter editors are told apart by their tooltip, which serves as
 * their hint.
 */
#include "filling/BillBoxes.h"

#include "editor/BillCanvas.h"
#include "templates/TemplateRecord.h"

namespace filling {

namespace {

void showDigitGroup(const BillCanvas &canvas, const TemplateRecord &record, ItemGroup g,
                    const render::DigitGroup &boxes)
{
    const QList<ItemEdit *> &editors = canvas.editors(g);
    // Stops at the shorter of the two lists: for example, 10 editors and 12 computed boxes means
    // 10 boxes are written and the last 2 are ignored.
    const int n = int(std::min<qsizetype>(editors.size(), qsizetype(boxes.size())));
    for (int i = 0; i < n; ++i) {
        const render::DigitBox &box = boxes[size_t(i)];
        ItemEdit *e = editors[i];
        const ItemFont f = record.font(g, box.fontElement);
        QFont font = e->font();
        // If the record's font has an empty name, the editor keeps its current font family.
        if (!f.Name.isEmpty())
            font.setFamilies({f.Name});
        // A sign box takes its size from the group's font element 1, scaled by signFontSize, not
        // from its own element. A size of zero or less leaves the editor's point size unchanged.
        const int size = box.signSize ? render::signFontSize(record.font(g, 1).Size) : f.Size;
        if (size > 0)
            font.setPointSize(size);
        e->setFont(font);
        e->setText(box.text);
    }
}

} // namespace

QString hintOf(const ItemEdit *editor)
{
    // The tooltip is used as the hint, so changing an editor's tooltip changes which column that
    // editor maps to.
    return editor->toolTip();
}

QStringList remitterHints(const BillCanvas &canvas)
{
    QStringList hints;
    for (const ItemEdit *e : canvas.editors(ItemGroup::Remitter))
        hints.append(hintOf(e));
    return hints;
}

void showAmountBoxes(const BillCanvas &canvas, const TemplateRecord &record, const QString &amountText,
                     const QString &currencySign, const QString &billTypeName)
{
    // The counts are given in the order capital, ①, ②, so the amount is spread over the boxes the
    // template actually built.
    const render::AmountBoxCounts counts{int(canvas.editors(ItemGroup::CapitalBoxes).size()),
                                         int(canvas.editors(ItemGroup::DigitBoxes1).size()),
                                         int(canvas.editors(ItemGroup::DigitBoxes2).size())};
    const render::AmountBoxes boxes = render::spreadAmountOverBoxes(amountText, currencySign, billTypeName, counts);
    const QList<ItemEdit *> &capitalBoxes = canvas.editors(ItemGroup::CapitalBoxes);
    for (int i = 0; i < capitalBoxes.size() && i < boxes.capitalBoxes.size(); ++i)
        capitalBoxes[i]->setText(boxes.capitalBoxes[i]);
    showDigitGroup(canvas, record, ItemGroup::DigitBoxes1, boxes.digitBoxes1);
    showDigitGroup(canvas, record, ItemGroup::DigitBoxes2, boxes.digitBoxes2);
}

render::AmountTexts amountTextsOnCanvas(const BillCanvas &canvas, const TemplateRecord &record,
                                        const QString &amountText)
{
    render::AmountTexts texts;
    texts.amountText = amountText;
    texts.newCapitalFormat = record.printFlag(64);
    // Figure and capital editors can be in either the payee or the remitter group. Every editor
    // whose hint matches is collected, so if an item appears more than once, each copy is
    // compared.
    for (ItemGroup g : {ItemGroup::Payee, ItemGroup::Remitter}) {
        for (const ItemEdit *e : canvas.editors(g)) {
            const QString hint = hintOf(e);
            if (hint == QStringLiteral("金额"))
                texts.figures << e->text();
            else if (hint == QStringLiteral("金额大写"))
                texts.capitals << e->text();
        }
    }
    auto textsOf = [&canvas](ItemGroup g) {
        QStringList out;
        for (const ItemEdit *e : canvas.editors(g))
            out << e->text();
        return out;
    };
    texts.capitalBoxes = textsOf(ItemGroup::CapitalBoxes);
    // A hidden figure group does not print, so it cannot disagree on paper.
    auto shownTexts = [&](ItemGroup g) {
        const QList<ItemEdit *> &boxes = canvas.editors(g);
        // Only the first box's visibility decides the whole group. An empty group also yields an
        // empty list, the same as a hidden one.
        return !boxes.isEmpty() && !boxes.first()->isHidden() ? textsOf(g) : QStringList();
    };
    texts.digitBoxes1 = shownTexts(ItemGroup::DigitBoxes1);
    texts.digitBoxes2 = shownTexts(ItemGroup::DigitBoxes2);
    return texts;
}

void showSeal(const BillCanvas &canvas, const TemplateRecord &record, int sealPosition,
              const QString &currencySign)
{
    const int count = int(canvas.editors(ItemGroup::DigitBoxes1).size());
    // When sealDigitGroup returns nothing, group ① is left exactly as it was.
    if (auto group = render::sealDigitGroup(count, sealPosition, currencySign))
        showDigitGroup(canvas, record, ItemGroup::DigitBoxes1, *group);
}

QStringList showDateItems(const BillCanvas &canvas, const QDate &date, render::DateEvent event,
                          const render::CapitalDateTables &tables)
{
    return showDateItems(canvas, date.year(), date.month(), date.day(), event, tables);
}

QStringList showDateItems(const BillCanvas &canvas, int year, int month, int day, render::DateEvent event,
                          const render::CapitalDateTables &tables)
{
    const render::DateItemTexts texts = render::dateItemTexts(remitterHints(canvas), year, month, day, event, tables);
    const QList<ItemEdit *> &editors = canvas.editors(ItemGroup::Remitter);
    // Each index refers to a position in remitterHints, which lists the remitter editors in the
    // same order as this list. Indices outside that range are skipped.
    for (const auto &[index, text] : texts.texts)
        if (index >= 0 && index < editors.size())
            editors[index]->setText(text);
    return texts.errors;
}

} // namespace filling
