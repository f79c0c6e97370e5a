#pragma once
#include <QByteArray>
#include <QString>

namespace exchange {

// FreeXL trusts the sizes an .xls states: a directory name longer than its
// field, a text of the shared string table spread over more than two records,
// a string header cut by a record's end, an oversized record or a sheet
// claiming more rows or columns than BIFF8 has make it read past its buffers.
// The file is checked for those first, its workbook stream found the way
// FreeXL finds it; the answer is the operator's reason to refuse the file,
// or empty.
QString xlsScreenFault(const QByteArray &file);

} // namespace exchange
