#pragma once
#include "common/AppDir.h"
#include "print/DrawList.h"
#include "render/DateRender.h"
#include "templates/TemplateRecord.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class Prompter;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPrinter;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SplitterPanel;
class UpDownSpinBox;
class BillBinding;
class ItemMover;
class BillContent;
namespace search {
struct SearchLink;
}
namespace store {
class PrintRecordNews;
}
namespace views {
class DatasetGrid;
class DatasetNavigator;
}
class OfficeData;
class BillCanvas;
class PanelStatusBar;

// The main window: tool bar, top panel, template tree, the pages "模板设置" and
// "数据处理", the status bar and every menu command.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const AppDir &appDir, Prompter &prompter, OfficeData &data, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The activation steps; run when the window is first shown, and again after
    // the database file has been replaced.
    void activate();

    QAction *command(const QString &caption) const { return commands_.value(caption); }
    PanelStatusBar *statusPanels() const { return statusPanels_; }
    const AppDir &appDir() const { return appDir_; }
    OfficeData &officeData() const { return data_; }

    static constexpr double PixelsPerMm = 3.78;

    // The template catalogue and the loaded template.
    void openTemplateNode(QTreeWidgetItem *item);
    // Reopens the template named by danju/Dj_No.txt; false when that failed.
    bool reopenLastTemplate();
    // "显示所有数据": loads the selected bill type again, discarding unsaved
    // changes; false when no bill type is selected or its record cannot be read.
    bool reloadTemplate();
    // "选择背景图片" and "新单据", offered in the tree's context menu.
    void chooseBackgroundPicture();
    void addNewBillType();
    // Absolute index of a node: depth first from 0, the first bank is 0.
    int absoluteIndex(QTreeWidgetItem *item) const;
    QTreeWidgetItem *nodeAt(int index) const;

    TemplateRecord &record() { return record_; }
    BillCanvas &canvas() const { return *canvas_; }
    BillBinding &binding() const { return *binding_; }
    ItemMover &mover() const { return *mover_; }
    // The bill as the canvas editors show it, for the printer and the preview.
    BillContent billContent() const;
    // The save command: template record, catalogue text, and the bill into its
    // print record. False when a step failed (the failure has been shown).
    bool saveTemplate();
    // "打印" / "打印当前单据", "打印全部", "打印预览".
    void printCurrentBill();
    void printAll();
    void printPreview();
    // "打印校准页": frames and names of the items over a millimetre grid.
    void printCalibrationPage();
    // "打印票据登记簿": the register of the print records the data page shows.
    void printBillRegister();
    // The PDF copy of a printed bill (the draw list the printer was given),
    // for the current print record, when the
    // template keeps copies ("打印时保存PDF副本"); a failure is shown and
    // stops nothing.
    void keepPdfCopy(const DrawList &printed);
    // "查看PDF副本" on the data page: the current record's copy in the
    // system's viewer.
    void openPdfCopy();
    // Made when first needed: asking the print system for its printers is
    // slow and nothing at start needs them.
    QPrinter &printer() const;
    // Builds the bill canvas from the record again (after its counts changed).
    void rebuildCanvas();
    const render::CapitalDateTables &capitalDateTables() const { return dateTables_; }
    const QString &currentDatPath() const { return currentDatPath_; }
    const QString &currentBillName() const { return currentBillName_; }
    // The print-record column names, as the records were last opened.
    QStringList printFieldNames() const;
    // Sets the date range to the first of this month up to today.
    void setDateRangeToThisMonth();
    // Lists the records of the date range and totals them.
    void runDateRange();

protected:
    void showEvent(QShowEvent *event) override;
    // "关闭" and the window's close box: a bill typed but neither saved nor
    // printed is not dropped without a question.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildTopPanel();
    void buildLeftPanel();
    void buildPages();
    QWidget *buildTemplatePage();
    QWidget *buildDataPage();
    void buildMenus();
    void connectCommands();
    // Enables a menu command and runs handler when it is chosen; a check item's
    // handler gets its new state.
    void onCommand(const QString &caption, const std::function<void()> &handler);
    void onToggle(const QString &caption, const std::function<void(bool)> &handler);
    void connectAndLogIn();
    // The widgets, menus and commands; built once, while the operator logs in
    // or else after the login.
    void buildWindow();
    // The activation's loading steps: the last template, today's bill, the
    // date range and the currencies; false when the template could not be
    // opened (the rest of the activation is then skipped).
    bool openAtStart();
    // Run while the login dialog waits for the operator.
    void prepareWhileLoggingIn();
    void tickClock();
    void pageChanged(int index);
    void fillTree();
    bool isBillNode(QTreeWidgetItem *item) const;
    QString templatePath(QTreeWidgetItem *billNode, const QString &suffix) const;
    // Loading steps shared by a click and the reload.
    void loadBillPicture(QTreeWidgetItem *billNode);
    bool loadTemplateRecord(QTreeWidgetItem *billNode);
    void showRecordSettings();
    void openTemplateData(QTreeWidgetItem *billNode);
    // Settings every node click applies: menu checks and the print-item panel.
    void applyPanelSettings();
    void togglePrintItemPanel(bool on);

    void linkOfficeData();
    void connectSearchCommands();
    // The login dialog; the window closes at its first activation unless it succeeded.
    void runLogin();
    void connectLoginCommands();
    // "数据管理": the Excel imports and the export of the shown records.
    void connectExchangeCommands();
    // "数据管理" and "设置": backup, restore, compaction, the structure editor.
    void connectMaintenanceCommands();
    search::SearchLink searchLink();
    void buildBillTools();
    void connectBillCommands();
    // Shows today's date on the bill and the currency sign at its seal position.
    void showNewBill();
    void paperSizeEntered(bool width);
    // Whether the bill now shown may go to the printer; says why not.
    bool billReadyToPrint();
    // Records other desks change: followed while the clerk only browses.
    void followOtherDesks();
    bool browsingRecords() const;
    void showOtherDesksChanges();
    // "作废票据" and "作废并重打", and the marks of voided bills in the
    // record grid and on the bill.
    void connectVoidCommands();
    // Voids the record the bill shows; with startAgain a new bill with the
    // same values follows, to be saved under a new serial.
    void voidShownRecord(bool startAgain);
    // Whether the bill shows a voided record (not a new bill).
    bool shownRecordVoided() const;
    // "已作废" over the bill while it shows a voided record.
    void showVoidMark();

    AppDir appDir_;
    Prompter &prompter_;
    OfficeData &data_;
    QHash<QString, QAction *> commands_;
    bool activated_ = false;
    // The loading steps' result when they ran while the operator logged in;
    // the first activation takes it instead of running them again.
    std::optional<bool> openedWhileLoggingIn_;
    bool loginFailed_ = false;
    QTimer *clockTimer = nullptr;
    BillCanvas *canvas_ = nullptr;
    BillBinding *binding_ = nullptr;
    ItemMover *mover_ = nullptr;
    mutable std::unique_ptr<QPrinter> printer_;
    TemplateRecord record_;
    render::CapitalDateTables dateTables_ = render::CapitalDateTables::builtIn();
    QString currentDatPath_;
    QString currentBillName_;
    // The tree node of the loaded template: saving writes its files, under its
    // label as it stands, whichever node the keyboard has moved the selection to.
    QTreeWidgetItem *loadedNode_ = nullptr;
    // The bank and bill type whose print records are open: new bills are filed
    // under them, whichever node the tree has highlighted.
    QString loadedBank_, loadedBill_;
    store::PrintRecordNews *recordNews_ = nullptr;
    // Another desk changed the records shown, not yet shown here.
    bool otherDesksChanged_ = false;
    // The total a search last put in the status bar: while the bar still
    // shows it, other desks' changes update it.
    QString shownTotal_;
    QLabel *voidMark_ = nullptr;
    // "隐藏作废票据" beside the date range: the searches' lists leave voided bills out.
    QCheckBox *hideVoidedBox_ = nullptr;

public:
    // Controls other rooms reach by name; they are children of the window.
    QToolButton *newBillButton = nullptr, *saveTemplateButton = nullptr, *previewButton = nullptr,
                *printBillButton = nullptr, *lockMoveButton = nullptr, *unlockMoveButton = nullptr,
                *showAllButton = nullptr;
    views::DatasetNavigator *toolBarNavigator = nullptr;
    UpDownSpinBox *yearBox = nullptr, *monthBox = nullptr, *dayBox = nullptr;
    QComboBox *sealPositionBox = nullptr, *currencyBox = nullptr;
    QPushButton *saveGridLayoutButton = nullptr, *printButton = nullptr, *initialGridLayoutButton = nullptr, *queryButton = nullptr,
                *closeButton = nullptr, *saveButton = nullptr;
    SplitterPanel *templatePanel = nullptr;
    QTreeWidget *templateTree = nullptr;
    QTabWidget *pages = nullptr;
    QWidget *paperSizeStrip = nullptr;
    UpDownSpinBox *paperWidthBox = nullptr, *paperHeightBox = nullptr, *leftOffsetBox = nullptr,
                  *topOffsetBox = nullptr;
    QRadioButton *horizontalFeedButton = nullptr, *verticalFeedButton = nullptr;
    QScrollArea *billScroll = nullptr;
    QWidget *billPanel = nullptr;
    QLabel *billPicture = nullptr;
    QWidget *printItemPanel = nullptr;
    QGroupBox *payeeItemsBox = nullptr, *remitterItemsBox = nullptr, *otherItemsBox = nullptr;
    views::DatasetNavigator *recordNavigator = nullptr, *attachedRowNavigator = nullptr;
    UpDownSpinBox *fromYearBox = nullptr, *fromMonthBox = nullptr, *fromDayBox = nullptr, *toYearBox = nullptr,
                  *toMonthBox = nullptr, *toDayBox = nullptr;
    views::DatasetGrid *recordGrid = nullptr, *attachedRowGrid = nullptr;
    QLineEdit *attachedRowPosition = nullptr;
    QPushButton *viewPdfCopyButton = nullptr;
    PanelStatusBar *statusPanels_ = nullptr;
};
