#include "editor/FontSizeRules.h"

#include <vector>

namespace fontsize {

namespace {

// The groups whose boxes all take their size from box 1.
bool sharesFirst(ItemGroup g)
{
    return g == ItemGroup::CapitalBoxes || g == ItemGroup::AttachedTable1DigitBoxes
        || g == ItemGroup::AttachedTable2DigitBoxes;
}

bool isBoxGroup(ItemGroup g)
{
    return g == ItemGroup::PasswordBoxes1 || g == ItemGroup::PasswordBoxes2 || g == ItemGroup::DigitBoxes1
        || g == ItemGroup::DigitBoxes2;
}

std::vector<int> allBoxes(int n)
{
    std::vector<int> v;
    for (int j = 1; j <= n; ++j)
        v.push_back(j);
    return v;
}

// The record entries a size change of item k is stored into.
std::vector<int> sizeEntries(ItemGroup g, int k, int n)
{
    if (sharesFirst(g))
        return {1};
    if (isBoxGroup(g))
        return allBoxes(n);
    return {k};
}

// The record entries a font change of item k is stored into. The capital
// characters are shown in entry 1 only, but every box's entry is kept equal
// to it; the attached digits are shown from entry 1, so that is where their
// font goes.
std::vector<int> fontEntries(ItemGroup g, int k, int n)
{
    if (g == ItemGroup::CapitalBoxes || isBoxGroup(g))
        return allBoxes(n);
    if (sharesFirst(g))
        return {1};
    return {k};
}

} // namespace

Scope scopeOf(ItemGroup g)
{
    switch (g) {
    case ItemGroup::Payee:
    case ItemGroup::Remitter:
        return Scope::Item;
    case ItemGroup::AttachedTable1:
    case ItemGroup::AttachedTable2:
        return Scope::Column;
    default:
        return Scope::Group;
    }
}

ItemFont dialogFont(const TemplateRecord &record, ItemGroup g, int k)
{
    return record.font(g, sharesFirst(g) ? 1 : k);
}

int sizeSource(ItemGroup g, int k) { return sharesFirst(g) ? 1 : k; }

int chooserSource(ItemGroup g, int k) { return isBoxGroup(g) ? 1 : k; }

void storeFont(TemplateRecord &record, ItemGroup g, int k, const ItemFont &font, int n)
{
    for (int j : fontEntries(g, k, n))
        record.setFont(g, j, font);
}

void storeWidth(TemplateRecord &record, ItemGroup g, int k, int width, int n)
{
    for (int j : sizeEntries(g, k, n)) {
        ItemRect r = record.rect(g, j);
        r.Width = width;
        record.setRect(g, j, r);
    }
}

void storeHeight(TemplateRecord &record, ItemGroup g, int k, int height, int n)
{
    for (int j : sizeEntries(g, k, n)) {
        ItemRect r = record.rect(g, j);
        r.Height = height;
        record.setRect(g, j, r);
    }
}

} // namespace fontsize
