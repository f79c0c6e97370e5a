#pragma once
#include "app/AppRun.h"
#include "store/StoreEngines.h"

#include <gtest/gtest.h>

// A run of the program on the engine of the test's parameter (the
// application folder's file, or a new database on the test server), started
// with its window shown and its printer writing bill.pdf.
class EngineAppRun : public ::testing::TestWithParam<StoreEngine>, public AppRun {
protected:
    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(dir, GetParam());
        w = &start();
        ASSERT_TRUE(data.printRecords.isOpen());
        ASSERT_EQ(data.database.isServer(), GetParam() == StoreEngine::PostgreSQL);
        printToPdf(dir.path("bill.pdf"));
    }

    // Started again however the test ends, for the tests after it.
    ServerRestart restart{GetParam()};
    MainWindow *w = nullptr;
};
