#pragma once
#include "common/AppDir.h"
#include "print/DrawList.h"
#include "render/DateRender.h"
#include "templates/DanJuCanShu.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class Prompter;
class QAction;
class QButtonGroup;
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
namespace views {
class DatasetGrid;
class DatasetNavigator;
}
class TDataModule1;
class BillCanvas;
class PanelStatusBar;

// The main window: tool bar, top panel, template tree, the pages "模板设置" and
// "数据处理", the status bar and every menu command.
class Tmain : public QMainWindow {
    Q_OBJECT
public:
    Tmain(const AppDir &appDir, Prompter &prompter, TDataModule1 &data, QWidget *parent = nullptr);
    ~Tmain() override;

    // The activation steps; run when the window is first shown, and again after
    // the database file has been replaced.
    void FormActivate();

    QAction *command(const QString &caption) const { return commands_.value(caption); }
    PanelStatusBar *statusPanels() const { return StatusBar1_; }
    const AppDir &appDir() const { return appDir_; }
    TDataModule1 &dataModule() const { return data_; }

    static constexpr double PixelsPerMm = 3.78;

    // The template catalogue and the loaded template.
    void TreeView1Click(QTreeWidgetItem *item);
    // Reopens the template named by danju/Dj_No.txt; false when that failed.
    bool Open_Old_DanJu();
    // "显示所有数据": loads the selected bill type again, discarding unsaved
    // changes; false when no bill type is selected or its record cannot be read.
    bool reloadTemplate();
    // "选择背景图片" and "新单据", offered in the tree's context menu.
    void chooseBackgroundPicture();
    void addNewBillType();
    // Absolute index of a node: depth first from 0, the first bank is 0.
    int absoluteIndex(QTreeWidgetItem *item) const;
    QTreeWidgetItem *nodeAt(int index) const;

    DanJuCanShu &record() { return record_; }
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
    void Create_Edit_Label();
    const render::CapitalDateTables &capitalDateTables() const { return dateTables_; }
    const QString &currentDatPath() const { return currentDatPath_; }
    const QString &currentBillName() const { return currentBillName_; }
    // The print-record column names, as the records were last opened.
    QStringList printFieldNames() const;
    // Sets the date range to the first of this month up to today.
    void SetSearch_date();
    // Lists the records of the date range and totals them.
    void Search_data_Formdate();

protected:
    void showEvent(QShowEvent *event) override;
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
    void FormCreate();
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
    void PageControl1Change(int index);
    void fillTree();
    bool isBillNode(QTreeWidgetItem *item) const;
    QString templatePath(QTreeWidgetItem *billNode, const QString &suffix) const;
    // Loading steps shared by a click and the reload.
    void Read_TuPiao_Name(QTreeWidgetItem *billNode);
    bool Read_Danju_CanShu(QTreeWidgetItem *billNode);
    void showRecordSettings();
    void openTemplateData(QTreeWidgetItem *billNode);
    // Settings every node click applies: menu checks and the print-item panel.
    void applyPanelSettings();
    void togglePrintItemPanel(bool on);

    void linkDataModule();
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

    AppDir appDir_;
    Prompter &prompter_;
    TDataModule1 &data_;
    QHash<QString, QAction *> commands_;
    bool activated_ = false;
    // The loading steps' result when they ran while the operator logged in;
    // the first activation takes it instead of running them again.
    std::optional<bool> openedWhileLoggingIn_;
    bool loginFailed_ = false;
    QTimer *Timer1 = nullptr;
    BillCanvas *canvas_ = nullptr;
    BillBinding *binding_ = nullptr;
    ItemMover *mover_ = nullptr;
    mutable std::unique_ptr<QPrinter> printer_;
    DanJuCanShu record_;
    render::CapitalDateTables dateTables_ = render::CapitalDateTables::builtIn();
    QString currentDatPath_;
    QString currentBillName_;
    // The tree node of the loaded template: saving writes its files, under its
    // label as it stands, whichever node the keyboard has moved the selection to.
    QTreeWidgetItem *loadedNode_ = nullptr;
    // The bank and bill type whose print records are open: new bills are filed
    // under them, whichever node the tree has highlighted.
    QString loadedBank_, loadedBill_;

public:
    // Controls other rooms reach by name; they are children of the window.
    QToolButton *OpenButton = nullptr, *ToolButton1 = nullptr, *ToolButton8 = nullptr,
                *ToolButton2 = nullptr, *ToolButton4 = nullptr, *ToolButton5 = nullptr,
                *ToolButton6 = nullptr;
    views::DatasetNavigator *DBNavigator2 = nullptr;
    UpDownSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr;
    QComboBox *ComboBox1 = nullptr, *bizhong = nullptr;
    QPushButton *saveGridLayoutButton = nullptr, *printButton = nullptr, *initialGridLayoutButton = nullptr, *queryButton = nullptr,
                *closeButton = nullptr, *saveButton = nullptr;
    SplitterPanel *Panel2 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *Panel7 = nullptr;
    UpDownSpinBox *UpDown10 = nullptr, *UpDown11 = nullptr, *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel3 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *Panel9 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    views::DatasetNavigator *DBNavigator1 = nullptr, *DBNavigator3 = nullptr;
    UpDownSpinBox *UpDown4 = nullptr, *UpDown5 = nullptr, *UpDown6 = nullptr, *UpDown7 = nullptr,
                  *UpDown8 = nullptr, *UpDown9 = nullptr;
    views::DatasetGrid *DBGrid2 = nullptr, *DBGrid1 = nullptr;
    QLineEdit *Edit14 = nullptr;
    QPushButton *ViewPdfCopy = nullptr;
    PanelStatusBar *StatusBar1_ = nullptr;
};
