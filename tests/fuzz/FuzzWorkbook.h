#pragma once
#include "FuzzFile.h"
#include "exchange/Workbook.h"

// One input is written under the given name, opened as a workbook and every
// sheet read. Refusals are WorkbookError; anything else is a fault.
inline void readWholeWorkbook(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(name, data, size);
    try {
        auto reader = exchange::WorkbookReader::open(path);
        for (int i = 0; i < reader->sheetNames().size(); ++i) {
            const exchange::Sheet sheet = reader->sheet(i);
            for (const auto &row : sheet.rows) {
                if (qsizetype(row.size()) != sheet.columns.size())
                    __builtin_trap(); // every row is as wide as the header
            }
        }
    } catch (const exchange::WorkbookError &) {
    }
}
