#include "search/SearchIndexes.h"

#include "store/Database.h"

namespace search {

void addSearchIndexes(store::Database &db)
{
    // The same statement as in data/zpdata.sql. The date range of a bill type
    // and its total are read from the index alone (金额 is in it).
    db.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS 打印数据_日期 ON 打印数据 (银行名称, 票据名称, 年月日, 金额)"));
}

} // namespace search
