#pragma once
#include <QByteArray>
#include <QString>

namespace exchange {

// FreeXL trusts the sizes an .xls states: a text of the shared string table
// spread over more than two records, a string header cut by a record's end,
// an oversized record or a sheet claiming more rows or columns than BIFF8 has
// make it read past its buffers. The workbook stream is checked for those
// first; the answer is the operator's reason to refuse the file, or empty.
QString xlsScreenFault(const QByteArray &file);

} // namespace exchange
