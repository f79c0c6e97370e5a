#pragma once
#include "store/Database.h"
#include "store/Dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppDir;
class Prompter;

// The data module: the one connection, every dataset of the program and the
// rules that run when print records and attached rows are inserted, posted
// and deleted (defaults, date check, print serial numbers, amounts kept in step
// with attached rows, guarded deletes). It lives for the whole run.
class TDataModule1 : public QObject {
    Q_OBJECT
public:
    // A bill type selected in the template tree, with its bank.
    struct SelectedBill {
        QString bank;
        QString bill;
    };
    // The bill-date spinners of the main window.
    struct ScreenDate {
        int year = 0, month = 0, day = 0;
    };
    // What the rules take from and give to the main window. Each may be left
    // empty: no bill type selected, today's date, nothing shown.
    struct MainWindowLink {
        std::function<std::optional<SelectedBill>()> selectedBill;
        std::function<ScreenDate()> dateOnScreen;
        // The fourth status-bar panel: "3/12".
        std::function<void(const QString &)> showRecordPosition;
        // The attached-row position box.
        std::function<void(const QString &)> showAttachedPosition;
        // Fills the bill from the current print record (DataTo_ZhiPiao).
        std::function<void()> fillBill;
        // Shows the attached-row entry dialog modally on the new row.
        std::function<void()> editAttachedRow;
        // The print-record field names, after the print records were opened.
        std::function<void(const QStringList &)> printFieldsChanged;
    };

    explicit TDataModule1(Prompter &prompter, QObject *parent = nullptr);
    ~TDataModule1() override;

    MainWindowLink mainWindow;

    // The database file and the script it is made from when missing.
    static QString databaseFile(const AppDir &appDir);
    static QString schemaFile(const AppDir &appDir);

    // The file that, when it holds a libpq connection string, puts the data
    // on a PostgreSQL server instead of data/zpdata.db; and that string.
    static QString connectionFile(const AppDir &appDir);
    static QString serverConnection(const AppDir &appDir);

    // Connects to the server named in data/connection.conf, or else to
    // data/zpdata.db; the tables are made from data/zpdata.sql the first time
    // (a missing file, an empty server database). Raises store::DatabaseError
    // when it cannot.
    void connectDatabase(const AppDir &appDir);
    // Closes every dataset and the connection (before the file is replaced),
    // remembering which datasets were open and on which row.
    void disconnectDatabase();
    // Connects again to the same database and opens the datasets that were
    // open before disconnectDatabase again, each on the row it stood on
    // where that row is still there (the operator's row of zh above all).
    // A dataset that cannot be opened again does not keep the others closed;
    // the first failure is raised after all were tried.
    void reconnectDatabase();

    store::Database ADOConnection1;
    store::Dataset ZpDataSet;   // print records of the selected template
    store::Dataset fubiaodata;  // attached rows of the current print record
    store::Dataset zhanghu;     // payee accounts
    store::Dataset hkr_data;    // remitter accounts
    store::Dataset zidian;      // dictionary rows of 币种 (dictionary editor)
    store::Dataset select_one;  // dictionary rows of one field (value chooser)
    store::Dataset zh;          // operators
    store::Dataset s1;          // one account looked up by name
    store::Dataset searchData;  // scratch
    store::Dataset searchData1; // the Excel import target
    store::Dataset tongjidata;  // amount totals
    store::Dataset CreateTable; // the structure editor's table

    // Opens the print records of a template, newest serial first, and their
    // attached rows.
    void Open_Data(const QString &bank, const QString &bill);
    // The statement lines Open_Data runs, the bank and the bill type bound to
    // its two marks.
    static const QStringList &printRecordStatement();
    void Open_skr_Data();
    void OpenMe_Data();

    // The serial for the validated date (empty when none can be made).
    QString get_DinDan_Number();

    // The notice window.
    void ShowMessage_jd(const QString &text);
    // The question window; the answer is left in questionAnswer (1 for "是").
    void Show_Tishi_windows2(const QString &text);
    int questionAnswer() const { return answer_; }

    // Rules of the import dataset searchData1, put on by the Excel import.
    void attachImportRules();
    void detachImportRules();

    // Dictionary: the values of one field name, in table order.
    QStringList dictionaryValues(const QString &fieldName);
    // Opens select_one on the values of a field for the value chooser and
    // makes it the dictionary field name.
    void openValueChooser(const QString &fieldName);
    // The field whose values the chooser shows; after the chooser it holds
    // the chooser's answer.
    QString dictionaryFieldName;

    int serialCounter() const { return serialCounter_; }

    // Handlers (the datasets' events).
    void ZpDataSetBeforeInsert(store::Dataset &ds);
    void ZpDataSetAfterInsert(store::Dataset &ds);
    void ZpDataSetBeforePost(store::Dataset &ds);
    void ZpDataSetBeforeDelete(store::Dataset &ds);
    void ZpDataSetAfterScroll(store::Dataset &ds);
    void fubiaodataBeforeInsert(store::Dataset &ds);
    void fubiaodataAfterInsert(store::Dataset &ds);
    void fubiaodataAfterPost(store::Dataset &ds);
    void fubiaodataBeforeDelete(store::Dataset &ds);
    void fubiaodataAfterDelete(store::Dataset &ds);
    void fubiaodataAfterScroll(store::Dataset &ds);
    void searchDataAfterInsert(store::Dataset &ds);
    void searchDataBeforePost(store::Dataset &ds);
    void zhanghuBeforeDelete(store::Dataset &ds);
    void hkr_dataBeforeDelete(store::Dataset &ds);

private:
    void newRecordDefaults(store::Dataset &ds, const SelectedBill &bill, bool imported);
    void recomputeFromAttachedRows();
    std::optional<SelectedBill> selectedBill() const;
    void closeDatasets();
    void rememberOpenDatasets();
    void reopenDatasets();
    // After a post found its new serial taken by another program: the next one.
    bool serialTaken(store::Dataset &ds);

    Prompter &prompter_;
    int serialCounter_ = 0;
    QString computedSerial_;
    QString validatedDate_;
    bool serialGiven_ = false; // the post being made got its serial from the rules
    int answer_ = 0;
    bool attachedEntryOpen_ = false;
    struct OpenDataset {
        store::Dataset *dataset;
        store::Dataset::Bookmark row;
    };
    std::vector<OpenDataset> openBeforeDisconnect_;
};
