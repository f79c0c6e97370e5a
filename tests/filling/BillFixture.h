/*
 * A shared parameterised fixture that sets up the store and the canvas. SetUp picks the store
 * engine and ties the data module's main-window callbacks to the fixture's billSelected and
 * billDate. It then connects the database in the application folder and builds the canvas. start()
 * rebuilds the canvas from the template record, creates the binding with a window link read from
 * the fixture's fields, and opens the remitter accounts and print records. Tests change the record
 * and tables before start(), because the canvas follows the record only when rebuilt. The plain
 * fields are read through lambdas each time they are asked for, so they can change at any point.
 * TearDown destroys the binding before the canvas it was made over.
 */
#pragma once
#include "editor/BillCanvas.h"
#include "filling/BillBinding.h"
#include "store/OfficeData.h"
#include "store/StoreEngines.h"
#include "support/CanvasHostWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QGroupBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// A bill on screen: the data module over a new database in a fresh
// application folder (the SQLite file or a PostgreSQL server, the test's
// parameter), the canvas on plain host widgets, and the binding between them,
// with the main window's controls played by plain values.
class BillFixture : public ::testing::TestWithParam<StoreEngine> {
protected:
    const QString bank = QStringLiteral("新版支票");
    const QString bill = QStringLiteral("转账支票");

    // Derived fixtures go on only when this returns with the test going on:
    // if (IsSkipped()) return;
    void SetUp() override
    {
        ZP_REQUIRE_ENGINE();
        useEngine(app, GetParam());

        // Reports no bill while billSelected is false; tests use this to get the 未选择票据 notice.
        data.mainWindow.selectedBill = [this]() -> std::optional<OfficeData::SelectedBill> {
            if (!billSelected)
                return std::nullopt;
            return OfficeData::SelectedBill{bank, bill};
        };
        data.mainWindow.dateOnScreen = [this] {
            return OfficeData::ScreenDate{billDate.year(), billDate.month(), billDate.day()};
        };
        data.connectDatabase(app.appDir());
        canvas = std::make_unique<BillCanvas>(host, app.appDir(), prompter);
    }

    void TearDown() override
    {
        // The binding was made over the canvas, so it goes first.
        binding.reset();
        canvas.reset();
    }

    // The binding over the record as it is now, then the template's data
    // opened as a template load does.
    void start()
    {
        // The canvas is rebuilt only here, so items added after start() are not shown.
        canvas->rebuildCanvas(record);
        BillWindowLink link;
        link.billDate = [this] { return billDate; };
        link.setBillDate = [this](const QDate &d) { billDate = d; };
        link.sealPosition = [this] { return sealPosition; };
        link.currencyText = [this] { return currencyText; };
        // A fixed list of signs, ￥ at 0 and $ at 1, against which the currency tests expect the
        // index to be taken.
        link.currencyItems = [] { return QStringList{QStringLiteral("￥"), QStringLiteral("$")}; };
        link.billTypeName = [this] { return bill; };
        // Template writes go to a test path beside the shipped cheque file.
        link.templateFile = [this] { return app.path("danju/测试/票据.dat"); };
        link.today = [this] { return today; };
        binding = std::make_unique<BillBinding>(*canvas, data, record, prompter, dateTables, link);
        data.openRemitterAccounts();
        data.openPrintRecords(bank, bill);
    }

    // The shipped record of the cheque.
    void loadShippedCheque()
    {
        // A false result means that the read succeeded.
        ASSERT_FALSE(readTemplateRecordFile(app.path("danju/新版支票/转账支票.dat"), record));
    }

    void addItem(ItemGroup g, const QString &name)
    {
        // Items are numbered from 1 in the order they are added. Each sits 60 px to the right of
        // the one before, in a row set by its group's number.
        const int k = record.count(g) + 1;
        record.setCount(g, k);
        record.setName(g, k, name);
        record.setRect(g, k, {10 + 60 * (k - 1), 10 + 30 * int(g), 55, 20});
        record.setFont(g, k, {QStringLiteral("宋体"), 10});
        // Payee item k uses print flag k and remitter item k uses flag 30 + k; for example, the
        // third remitter item sets flag 33.
        if (g == ItemGroup::Payee)
            record.setPrintFlag(k, true);
        if (g == ItemGroup::Remitter)
            record.setPrintFlag(30 + k, true);
    }
    void addBoxes(ItemGroup g, int n)
    {
        // Sets the count instead of adding to it, so calling twice still leaves n boxes.
        record.setCount(g, n);
        for (int k = 1; k <= n; ++k) {
            record.setRect(g, k, {10 + 12 * k, 250, 10, 14});
            record.setFont(g, k, {QStringLiteral("宋体"), 10});
        }
        if (g == ItemGroup::DigitBoxes1)
            record.setPrintFlag(61, true);
    }

    // A print record of the template put straight into the table.
    void putRecord(const QString &serial, const QVariantMap &values)
    {
        // Fills the serial, the date and the fixture's bank and bill, so openPrintRecords(bank,
        // bill) selects the row. The given values follow in the map's key order.
        QStringList names{"打印序号", "年月日", "银行名称", "票据名称"};
        QVariantList binds{serial, "2010-01-05", bank, bill};
        QStringList marks{"?", "?", "?", "?"};
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            binds << it.value();
            marks << "?";
        }
        // Values are bound to ? marks; only the column names go into the SQL text.
        data.database.execute(
            QStringLiteral("insert into 打印数据 (%1) values (%2)").arg(names.join(','), marks.join(',')), binds);
    }
    void putAttached(const QString &serial, const QVariantMap &values)
    {
        // An attached row points to its print record through 打印序号1.
        QStringList names{"打印序号1"};
        QVariantList binds{serial};
        QStringList marks{"?"};
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            binds << it.value();
            marks << "?";
        }
        data.database.execute(
            QStringLiteral("insert into 附表 (%1) values (%2)").arg(names.join(','), marks.join(',')), binds);
    }

    ItemEdit *edit(ItemGroup g, int k, int row = 1) const { return canvas->editor(g, k, row); }
    QString text(ItemGroup g, int k, int row = 1) const
    {
        ItemEdit *e = edit(g, k, row);
        return e ? e->text() : QStringLiteral("<none>");
    }
    QStringList texts(ItemGroup g) const
    {
        QStringList out;
        for (ItemEdit *e : canvas->editors(g))
            out << e->text();
        return out;
    }

    TestAppDir app;
    ScriptedPrompter prompter;
    OfficeData data{prompter};
    CanvasHostWindow stage{QSize(900, 320)};
    QWidget &window = stage.window;
    CanvasHost &host = stage.host;
    TemplateRecord record;
    std::unique_ptr<BillCanvas> canvas;
    std::unique_ptr<BillBinding> binding;
    render::CapitalDateTables dateTables = render::CapitalDateTables::builtIn();

    bool billSelected = true;
    // today and billDate differ, so tests can tell when an action sets the bill date to today.
    QDate today{2010, 1, 5};
    QDate billDate{2009, 6, 1};
    int sealPosition = 0;
    QString currencyText = QStringLiteral("￥");
};
