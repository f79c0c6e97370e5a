// The template record (.dat): read as the program loads a template, then
// every value the canvas, the fillers and the printer compute with, up to the
// draw list of a bill whose every item holds a text, on paper and in the preview.
#include "FuzzFile.h"
#include "print/DrawList.h"
#include "templates/TemplateRecord.h"

#include <QGuiApplication>

// Fonts are measured to wrap texts: that needs the application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("danju/银行/票据.dat"), data, size);
    TemplateRecord plain;
    readTemplateRecordFile(path, plain);
    TemplateRecord record;
    if (loadTemplateRecord(path, record))
        return 0;
    volatile qint64 sink = 0;
    for (ItemGroup g : AllItemGroups) {
        const int rows = record.rows(g);
        // One past each end: the accessors must refuse indexes outside the arrays.
        for (int k = 0; k <= TemplateRecord::capacity(g) + 1; ++k)
            sink = sink + record.rect(g, k).Left + record.font(g, k).Size + record.name(g, k).size()
                 + record.shownFont(g, k).Name.size() + record.shown(g, k);
        // Where the items in use are drawn, in every row.
        for (int k = 0; k <= record.count(g) + 1; ++k)
            for (int row = 0; row <= rows + 1; ++row) {
                const ItemRect r = record.placedRect(g, k, row);
                sink = sink + r.Left + r.Top + r.Width + r.Height;
            }
        sink = sink + record.count(g);
    }
    for (int i = 0; i <= TemplateRecord::PrintFlagCount + 1; ++i)
        sink = sink + record.printFlag(i);
    sink = sink + record.paperWidth() + record.paperHeight() + record.leftMargin() + record.topMargin()
         + record.currencySignIndex() + record.feedHorizontal();
    if (auto note = record.outOfRangeNote())
        sink = sink + note->size();

    BillContent bill = billContentFromRecord(record);
    for (ItemGroup g : AllItemGroups)
        for (BillItem &item : bill.items(g))
            item.text = QStringLiteral("壹仟8");
    for (const DeviceMapping &mapping :
         {DeviceMapping::printer(1200, 1200, record.leftMargin(), record.topMargin()),
          DeviceMapping::preview(3.78, record.leftMargin(), record.topMargin())})
        for (const DrawText &text : makeDrawList(bill, mapping))
            sink = sink + text.pos.x() + text.pos.y();
    return 0;
}
