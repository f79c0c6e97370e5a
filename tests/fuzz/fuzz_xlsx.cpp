// Office Open XML workbooks: the zip package and the XML parts.
#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readWholeWorkbook(QStringLiteral("book.xlsx"), data, size);
    return 0;
}
