#pragma once
#include "exchange/Workbook.h"

#include <QVariant>
#include <functional>
#include <vector>

namespace store {
class Dataset;
}

// The rows of a dataset written to a worksheet.
namespace exchange {

// Row 1: the field names in dataset order.
std::vector<QVariant> headerCells(const store::Dataset &ds);

// One saved row as cells: numbers (amounts, counts) as number cells, the bill
// date 年月日 and date fields as date cells, everything else as text; an
// empty value gives an empty cell. A 年月日 that is no real date stays text.
std::vector<QVariant> recordCells(const store::Dataset &ds, int row);

// Adds the header and every row of the dataset, in order, without moving it.
// progress(rows written) after each row; false stops the writing and gives
// false (the caller then leaves the workbook unfinished).
bool writeRecords(const store::Dataset &ds, WorkbookWriter &writer, const std::function<bool(int)> &progress);

} // namespace exchange
