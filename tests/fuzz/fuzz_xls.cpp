// Excel 97-2003 workbooks, read through FreeXL after our own checks.
#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readWholeWorkbook(QStringLiteral("book.xls"), data, size);
    return 0;
}
