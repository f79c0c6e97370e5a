// Start-up and activation steps of the main window, and its command wiring.
#include "app/AccountCommands.h"
#include "app/HelpWindows.h"
#include "common/RunCommand.h"
#include "app/Widgets.h"
#include "filling/BillBinding.h"
#include "app/PanelStatusBar.h"
#include "app/MainWindow.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "editor/BillCanvas.h"
#include "editor/CountDialogs.h"
#include "editor/DateTablesDialog.h"
#include "search/SearchIndexes.h"
#include "store/ConnectionFile.h"
#include "store/PrintHistory.h"
#include "store/OfficeData.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QSpinBox>
#include <utility>

// Runs before the window is shown. It loads the capital-date tables, shows the splash, and shows
// whatever text store::exposedPasswordWarning returns for the connection settings. A database
// failure is only reported, so runLogin is always reached and the login decides whether the window
// stays.
void MainWindow::connectAndLogIn()
{
    // A table file that cannot be read is reported; its built-in table serves
    // and start-up goes on.
    for (const QString &error : render::loadCapitalDateTables(appDir_, dateTables_))
        prompter_.message(error);
    SplashScreen splash(this);
    prompter_.exec(splash);
    const QString exposed = store::exposedPasswordWarning(OfficeData::connectionFile(appDir_),
                                                          OfficeData::serverConnection(appDir_));
    if (!exposed.isEmpty())
        prompter_.message(exposed);
    // The steps run in order. The connection comes first because the search indexes and the
    // print-history columns are added through data_.database. A CommandError at any step skips the
    // steps after it.
    try {
        data_.connectDatabase(appDir_);
        search::addSearchIndexes(data_.database);
        store::history::addMissingColumns(data_.database);
    } catch (const CommandError &e) {
        prompter_.message(e.text());
    }
    runLogin();
}

void MainWindow::linkOfficeData()
{
    // Hands OfficeData callbacks into the window, so the date boxes and the grids' position fields
    // must already exist before OfficeData calls them.
    OfficeData::MainWindowLink &link = data_.mainWindow;
    // Reports the loaded bank and bill, not the tree's highlighted node. It stays empty until a
    // bill type has been loaded.
    link.selectedBill = [this]() -> std::optional<OfficeData::SelectedBill> {
        if (loadedBill_.isEmpty())
            return std::nullopt;
        return OfficeData::SelectedBill{loadedBank_, loadedBill_};
    };
    link.dateOnScreen = [this] {
        return OfficeData::ScreenDate{yearBox->value(), monthBox->value(), dayBox->value()};
    };
    // The record position is written to status panel 3.
    link.showRecordPosition = [this](const QString &text) { statusPanels_->setPanelText(3, text); };
    link.showAttachedPosition = [this](const QString &text) { attachedRowPosition->setText(text); };
}

QStringList MainWindow::printFieldNames() const
{
    return data_.printRecords.fieldNames();
}

// The template must be open before the bill is reset, because binding_ and the currency box act on
// it. Only a failed reopen returns false. A currency refill failure goes through runCommand and
// still returns true.
bool MainWindow::openAtStart()
{
    if (!reopenLastTemplate())
        return false;
    binding_->state().amountText = QStringLiteral("0");
    showNewBill();

    setDateRangeToThisMonth();
    runCommand(prompter_, [this] {
        // The template's sign gone from the dictionary: the bill prints the
        // sign the box shows.
        if (refillCurrencies(*currencyBox, data_.dictionaryValues(QStringLiteral("币种"))))
            binding_->currencyChanged();
    });
    return true;
}

// Builds the window and runs the loading steps while the login dialog waits. The result is kept so
// the first activate does not load a second time.
void MainWindow::prepareWhileLoggingIn()
{
    buildWindow();
    openedWhileLoggingIn_ = openAtStart();
    // Drawn once, unseen, at the size it will have on screen: styles, layouts
    // and the glyphs of every label are then ready for the first paint after
    // the login.
    if (QScreen *s = screen())
        resize(s->availableGeometry().size());
    grab();
}

// A failed login ends here: the window minimizes and closes.
void MainWindow::activate()
{
    if (loginFailed_) {
        showMinimized();
        close();
        return;
    }
    statusPanels_->fitPromptPanel();
    // std::exchange clears the stored result as it is read. A later activation, after the database
    // file is replaced, therefore runs openAtStart again.
    const bool opened = openedWhileLoggingIn_ ? *std::exchange(openedWhileLoggingIn_, std::nullopt) : openAtStart();
    // An unopened template also skips the parameter guide and the feature tips.
    if (!opened)
        return;

    if (PrintParametersGuide::showAtStart(appDir_)) {
        PrintParametersGuide reference(appDir_, this);
        prompter_.exec(reference);
    }

    // start.txt is read as GBK lines, and an unreadable file is reported. The tips open only when
    // its first line is exactly "0", so an empty file shows nothing.
    auto start = textfile::readGbkLines(appDir_.path("ts/start.txt"));
    if (!start) {
        prompter_.message(QStringLiteral("无法打开文件 %1").arg(appDir_.path("ts/start.txt")));
        return;
    }
    if (!start->isEmpty() && start->first() == QLatin1String("0")) {
        FeatureTipsWindow tips(appDir_, this);
        prompter_.exec(tips);
    }
}

// Each call adds one more triggered connection. Wiring the same caption twice would run its
// handler twice per choice.
void MainWindow::onToggle(const QString &caption, const std::function<void(bool)> &handler)
{
    QAction *action = command(caption);
    action->setEnabled(true);
    // Every menu command and its shortcut runs in the guard, once, here.
    connect(action, &QAction::triggered, this, guarded(prompter_, handler));
}

void MainWindow::onCommand(const QString &caption, const std::function<void()> &handler)
{
    // The plain handler ignores the check state.
    onToggle(caption, [handler](bool) { handler(); });
}

void MainWindow::connectCommands()
{
    onCommand(QStringLiteral("软件打印票据参数参考"), [this] {
        PrintParametersGuide w(appDir_, this);
        prompter_.exec(w);
    });
    onCommand(QStringLiteral("关于软件"), [this] {
        AboutWindow w(this);
        prompter_.exec(w);
    });
    onCommand(QStringLiteral("查看帮助文件"), [this] {
        HelpWindow w(this);
        prompter_.exec(w);
    });
    // Closing goes through QWidget::close, so closeEvent's question about an unsaved bill applies
    // to this button too.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // This button is not a menu command, so it is wrapped in guarded here. The reload's false
    // result is ignored.
    connect(showAllButton, &QToolButton::clicked, this, guarded(prompter_, [this] { reloadTemplate(); }));

    onCommand(QStringLiteral("位置调试状态提示"), [this] { canvas_->showItemNames(); });
    // The count dialogs write the record at every click; the canvas follows once they close.
    onCommand(QStringLiteral("定义一组小写金额位数"), [this] {
        showDigitBoxCountDialog(
            prompter_, record_.digitBoxes1Count(), [this](int n) { record_.setDigitBoxes1Count(n); });
        rebuildCanvas();
    });
    onCommand(QStringLiteral("定义密码位数"), [this] {
        showPasswordBoxCountDialog(prompter_, record_.passwordBoxes1Count(), record_.passwordBoxes2Count(),
                            [this](int n) { record_.setPasswordBoxes1Count(n); },
                            [this](int n) { record_.setPasswordBoxes2Count(n); });
        rebuildCanvas();
    });
    connectSearchCommands();
    connectLoginCommands();
    connectExchangeCommands();
    connectMaintenanceCommands();
    connectVoidCommands();
    onCommand(QStringLiteral("年月日大写定义"), [this] { showDateTablesDialog(prompter_, appDir_, dateTables_); });
    onToggle(QStringLiteral("显示打印项目选择窗口"), [this](bool on) { togglePrintItemPanel(on); });
    onToggle(QStringLiteral("金额大写格式新"), [this](bool on) { record_.setPrintFlag(64, on); });
    // The feed-direction buttons are enabled only while automatic printer setup is checked.
    onToggle(QStringLiteral("自动设置打印机"), [this](bool on) {
        record_.setAutoSetPrinter(on);
        horizontalFeedButton->setEnabled(on);
        verticalFeedButton->setEnabled(on);
    });
}
