#include "store/Database.h"
#include "store/Dataset.h"
#include "store/StoreError.h"
#include "support/TestAppDir.h"

#include <gtest/gtest.h>

using namespace store;

TEST(DatasetSmoke, Opens)
{
    TestAppDir dir(false);
    dir.write("data/s.sql", "create table t (ID integer primary key autoincrement, a varchar(10), b number);\n");
    Database db;
    db.openOrCreate(dir.path("data/t.db"), dir.path("data/s.sql"));
    Dataset ds(db, "ds");
    ds.setCommandText("select * from t");
    ds.open();
    ds.append();
    ds.setValue("a", "x'y");
    ds.setValue("b", "12.5");
    ds.post();
    EXPECT_EQ(ds.text("ID"), "1");
    EXPECT_EQ(ds.text("b"), "12.5");
}
