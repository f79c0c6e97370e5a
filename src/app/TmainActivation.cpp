// Start-up and activation steps of the main window, and its command wiring.
#include "app/AccountCommands.h"
#include "app/HelpWindows.h"
#include "common/RunCommand.h"
#include "app/Widgets.h"
#include "filling/BillBinding.h"
#include "app/PanelStatusBar.h"
#include "app/Tmain.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "common/TextFile.h"
#include "editor/BillCanvas.h"
#include "editor/CountDialogs.h"
#include "editor/DateTablesDialog.h"
#include "search/SearchIndexes.h"
#include "store/TDataModule1.h"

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

// Start-up runs in this order: the capital date tables, the splash, the database connection and
// search indexes, then the login.
void Tmain::FormCreate()
{
    // A table file that cannot be read is reported; its built-in table serves
    // and start-up goes on.
    for (const QString &error : render::loadCapitalDateTables(appDir_, dateTables_))
        prompter_.message(error);
    // The splash runs modally through prompter_ before the database is touched.
    SplashScreen splash(this);
    prompter_.exec(splash);
    // A CommandError from the connection or from adding the indexes is only shown, so runLogin is
    // reached either way.
    try {
        data_.connectDatabase(appDir_);
        search::addSearchIndexes(data_.ADOConnection1);
    } catch (const CommandError &e) {
        prompter_.message(e.text());
    }
    runLogin();
}

// Hands the data module callbacks that read the window's state at the moment they are called, not
// when they are linked.
void Tmain::linkDataModule()
{
    TDataModule1::MainWindowLink &link = data_.mainWindow;
    // No bill is selected while loadedBill_ is empty, which holds until openTemplateData sets it.
    link.selectedBill = [this]() -> std::optional<TDataModule1::SelectedBill> {
        if (loadedBill_.isEmpty())
            return std::nullopt;
        return TDataModule1::SelectedBill{loadedBank_, loadedBill_};
    };
    link.dateOnScreen = [this] {
        return TDataModule1::ScreenDate{UpDown1->value(), UpDown2->value(), UpDown3->value()};
    };
    // Panel 3 of the status bar holds the record position; panel 1 is used for totals and the
    // loaded bill's name.
    link.showRecordPosition = [this](const QString &text) { StatusBar1_->setPanelText(3, text); };
    link.showAttachedPosition = [this](const QString &text) { Edit14->setText(text); };
}

QStringList Tmain::printFieldNames() const
{
    return data_.ZpDataSet.fieldNames();
}

// Reopens the template from the last session. When it cannot be found, nothing else here runs and
// false is returned.
bool Tmain::openAtStart()
{
    if (!Open_Old_DanJu())
        return false;
    // The amount is reset to "0" before showNewBill draws the fresh bill.
    binding_->state().amountText = QStringLiteral("0");
    showNewBill();

    // The search range becomes the first day of the current month through today.
    SetSearch_date();
    // A failure inside this block goes to runCommand and does not change what openAtStart returns.
    runCommand(prompter_, [this] {
        // The template's sign gone from the dictionary: the bill prints the
        // sign the box shows.
        if (refillCurrencies(*bizhong, data_.dictionaryValues(QStringLiteral("币种"))))
            binding_->bizhongChange();
    });
    return true;
}

void Tmain::prepareWhileLoggingIn()
{
    buildWindow();
    // The result is kept so that the first activation does not open the template a second time.
    openedWhileLoggingIn_ = openAtStart();
    // Drawn once, unseen, at the size it will have on screen: styles, layouts
    // and the glyphs of every label are then ready for the first paint after
    // the login.
    if (QScreen *s = screen())
        resize(s->availableGeometry().size());
    grab();
}

void Tmain::FormActivate()
{
    // When the login failed, the window closes without opening anything.
    if (loginFailed_) {
        showMinimized();
        close();
        return;
    }
    StatusBar1_->fitPromptPanel();
    // std::exchange empties the stored result, so only the first activation uses it; any later
    // activation calls openAtStart again.
    const bool opened = openedWhileLoggingIn_ ? *std::exchange(openedWhileLoggingIn_, std::nullopt) : openAtStart();
    if (!opened)
        return;

    // The print parameters guide appears on every activation that opened a template.
    PrintParametersGuide reference(this);
    prompter_.exec(reference);

    // A missing ts/start.txt is reported, and the tips are skipped.
    auto start = textfile::readGbkLines(appDir_.path("ts/start.txt"));
    if (!start) {
        prompter_.message(QStringLiteral("无法打开文件 %1").arg(appDir_.path("ts/start.txt")));
        return;
    }
    // Tips show only when the file's first line is exactly "0"; an empty file shows none.
    if (!start->isEmpty() && start->first() == QLatin1String("0")) {
        FeatureTipsWindow tips(appDir_, this);
        prompter_.exec(tips);
    }
}

void Tmain::onToggle(const QString &caption, const std::function<void(bool)> &handler)
{
    // The action is looked up by its caption, and enabling it here makes the command usable only
    // once it is wired.
    QAction *action = command(caption);
    action->setEnabled(true);
    // Every menu command and its shortcut runs in the guard, once, here.
    connect(action, &QAction::triggered, this, guarded(prompter_, handler));
}

void Tmain::onCommand(const QString &caption, const std::function<void()> &handler)
{
    // Plain commands ignore the checked state their action passes.
    onToggle(caption, [handler](bool) { handler(); });
}

void Tmain::connectCommands()
{
    onCommand(QStringLiteral("软件打印票据参数参考"), [this] {
        PrintParametersGuide w(this);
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
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // The bool from reloadTemplate is dropped; it is false when no bill node is current or its
    // record fails to read.
    connect(ToolButton6, &QToolButton::clicked, this, guarded(prompter_, [this] { reloadTemplate(); }));

    onCommand(QStringLiteral("位置调试状态提示"), [this] { canvas_->set_Edit_Label(); });
    // The count dialogs write the record at every click; the canvas follows once they close.
    onCommand(QStringLiteral("定义一组小写金额位数"), [this] {
        showXiaoXieCountDialog(prompter_, record_.XiaoXie1_Count(), [this](int n) { record_.set_XiaoXie1_Count(n); });
        Create_Edit_Label();
    });
    onCommand(QStringLiteral("定义密码位数"), [this] {
        showMimaCountDialog(prompter_, record_.Mima1_Count(), record_.Mima2_Count(),
                            [this](int n) { record_.set_Mima1_Count(n); },
                            [this](int n) { record_.set_Mima2_Count(n); });
        Create_Edit_Label();
    });
    connectSearchCommands();
    connectLoginCommands();
    connectExchangeCommands();
    connectMaintenanceCommands();
    onCommand(QStringLiteral("年月日大写定义"), [this] { showDateTablesDialog(prompter_, appDir_, dateTables_); });
    onToggle(QStringLiteral("显示打印项目选择窗口"), [this](bool on) { togglePrintItemPanel(on); });
    // Flag 64 lives in the record, and applyPanelSettings sets this check back from it on each
    // tree click.
    onToggle(QStringLiteral("金额大写格式新"), [this](bool on) { record_.set_Print_Flag(64, on); });
    // The feed direction buttons are usable only while the printer is set automatically, the same
    // rule showRecordSettings applies after a load.
    onToggle(QStringLiteral("自动设置打印机"), [this](bool on) {
        record_.set_Auto_SetPrinter(on);
        RadioButton1->setEnabled(on);
        RadioButton2->setEnabled(on);
    });
}
