#pragma once
#include "print/BillRegister.h"

#include <vector>

namespace store {
class Dataset;
}

// The register's lines are the print records the page "数据处理" shows (the
// bill type in its date range, or what the last search found), read from
// the open dataset so both engines give the same register.
namespace billregister {

// Every row the dataset holds, in serial order (the page lists the newest
// first; a register reads forward). billNumbers: whether the template has the
// item 票据号码; without it the column is left out even if the table has it.
std::vector<Line> linesOf(const store::Dataset &records, bool billNumbers);

// The company for the title: the 汇出公司名称 of the remitter account the
// bills name, when those that name one all name the same; empty otherwise.
QString companyOf(const store::Dataset &records);

} // namespace billregister
