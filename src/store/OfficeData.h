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
class OfficeData : public QObject {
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
        // Fills the bill from the current print record (fillBillFromRecord).
        std::function<void()> fillBill;
        // Shows the attached-row entry dialog modally on the new row.
        std::function<void()> editAttachedRow;
        // The print-record field names, after the print records were opened.
        std::function<void(const QStringList &)> printFieldsChanged;
    };

    explicit OfficeData(Prompter &prompter, QObject *parent = nullptr);
    ~OfficeData() override;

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
    // where that row is still there (the operator's row of operators above all).
    // A dataset that cannot be opened again does not keep the others closed;
    // the first failure is raised after all were tried.
    void reconnectDatabase();

    store::Database database;
    store::Dataset printRecords;   // print records of the selected template
    store::Dataset attachedRows;  // attached rows of the current print record
    store::Dataset payeeAccounts;     // payee accounts
    store::Dataset remitterAccounts;    // remitter accounts
    store::Dataset dictionary;      // dictionary rows of 币种 (dictionary editor)
    store::Dataset valueChoices;  // dictionary rows of one field (value chooser)
    store::Dataset operators;          // operators
    store::Dataset accountLookup;          // one account looked up by name
    store::Dataset scratch;  // scratch
    store::Dataset importTable; // the Excel import target
    store::Dataset totals;  // amount totals
    store::Dataset structureTable; // the structure editor's table

    // Opens the print records of a template, newest serial first, and their
    // attached rows.
    void openPrintRecords(const QString &bank, const QString &bill);
    // The statement lines openPrintRecords runs, the bank and the bill type bound to
    // its two marks.
    static const QStringList &printRecordStatement();
    void openPayeeAccounts();
    void openRemitterAccounts();

    // The serial for the validated date (empty when none can be made;
    // serialsUsedUp then says whether the date has no serial left).
    QString nextSerialNumber();
    bool serialsUsedUp() const { return serialsUsedUp_; }

    // The notice window.
    void notice(const QString &text);
    // The question window; the answer is left in questionAnswer (1 for "是").
    void ask(const QString &text);
    int questionAnswer() const { return answer_; }

    // Rules of the import dataset importTable, put on by the Excel import.
    void attachImportRules();
    void detachImportRules();

    // Dictionary: the values of one field name, in table order.
    QStringList dictionaryValues(const QString &fieldName);
    // Opens valueChoices on the values of a field for the value chooser and
    // makes it the dictionary field name.
    void openValueChooser(const QString &fieldName);
    // The field whose values the chooser shows; after the chooser it holds
    // the chooser's answer.
    QString chooserFieldOrChoice;

    int serialCounter() const { return serialCounter_; }

    // The operator logged in (the row operators stands on); empty before a login.
    QString operatorName() const;
    // Marks the print record being written (in edit or insert) as printed
    // now, by the operator logged in.
    void stampPrinted(store::Dataset &ds);
    // Voids the current print record: it keeps its serial and every value and
    // gets 作废 with the time, the reason and the operator. A record already
    // void, or none, is refused with a notice (store::Abort); a failed write
    // leaves the record as it was.
    void voidCurrentRecord(const QString &reason);

    // Handlers (the datasets' events).
    void beforePrintRecordInsert(store::Dataset &ds);
    void afterPrintRecordInsert(store::Dataset &ds);
    void beforePrintRecordPost(store::Dataset &ds);
    void beforePrintRecordDelete(store::Dataset &ds);
    void afterPrintRecordScroll(store::Dataset &ds);
    void beforeAttachedRowInsert(store::Dataset &ds);
    void afterAttachedRowInsert(store::Dataset &ds);
    void afterAttachedRowPost(store::Dataset &ds);
    void beforeAttachedRowDelete(store::Dataset &ds);
    void afterAttachedRowDelete(store::Dataset &ds);
    void afterAttachedRowScroll(store::Dataset &ds);
    void afterImportedRecordInsert(store::Dataset &ds);
    void beforeImportedRecordPost(store::Dataset &ds);
    void beforePayeeAccountDelete(store::Dataset &ds);
    void beforeRemitterAccountDelete(store::Dataset &ds);

private:
    void newRecordDefaults(store::Dataset &ds, const SelectedBill &bill, bool imported);
    void recomputeFromAttachedRows();
    std::optional<SelectedBill> selectedBill() const;
    void closeDatasets();
    void rememberOpenDatasets();
    void reopenDatasets();
    // After a post found its new serial taken by another program: the next one.
    bool serialTaken(store::Dataset &ds);
    // A voided print record and its attached rows stay as they were voided:
    // a change is abandoned with a notice that says why.
    void refuseChangeOfVoided(store::Dataset &ds);
    void refuseAttachedRowChangeOfVoided();

    Prompter &prompter_;
    int serialCounter_ = 0;
    QString computedSerial_;
    bool serialsUsedUp_ = false;
    QString validatedDate_;
    bool serialGiven_ = false; // the post being made got its serial from the rules
    int answer_ = 0;
    bool attachedEntryOpen_ = false;
    bool voiding_ = false; // the post being made is voidCurrentRecord's own
    struct OpenDataset {
        store::Dataset *dataset;
        store::Dataset::Bookmark row;
    };
    std::vector<OpenDataset> openBeforeDisconnect_;
};
