// The main window's searches: the single-condition and combined dialogs, and
// the date range on the page "数据处理".
#include "app/PanelStatusBar.h"
#include "app/MainWindow.h"
#include "app/Widgets.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "search/CombinedQueryDialog.h"
#include "search/SearchRun.h"
#include "search/SingleConditionDialog.h"
#include "store/OfficeData.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

search::SearchLink MainWindow::searchLink()
{
    search::SearchLink link;
    // The records searched are those of the loaded template, and only while
    // the tree shows a bill type selected.
    link.selectedTemplate = [this]() -> std::optional<search::Template> {
        if (!isBillNode(templateTree->currentItem()) || loadedBill_.isEmpty())
            return std::nullopt;
        return search::Template{loadedBank_, loadedBill_};
    };
    link.showTotal = [this](const QString &text) {
        statusPanels_->setPanelText(1, text);
        shownTotal_ = text;
    };
    link.showDataPage = [this] { pages->setCurrentIndex(1); };
    link.hideVoided = [this] { return hideVoidedBox_ && hideVoidedBox_->isChecked(); };
    return link;
}

void MainWindow::setDateRangeToThisMonth()
{
    const QDate today = QDate::currentDate();
    fromYearBox->setValue(today.year());
    fromMonthBox->setValue(today.month());
    fromDayBox->setValue(1);
    toYearBox->setValue(today.year());
    toMonthBox->setValue(today.month());
    toDayBox->setValue(today.day());
}

void MainWindow::runDateRange()
{
    search::runDateRange(data_, prompter_, searchLink(),
                                 {fromYearBox->value(), fromMonthBox->value(), fromDayBox->value()},
                                 {toYearBox->value(), toMonthBox->value(), toDayBox->value()});
}

void MainWindow::connectSearchCommands()
{
    auto single = [this] {
        SingleConditionDialog w(data_, prompter_, searchLink(), this);
        prompter_.exec(w);
    };
    onCommand(QStringLiteral("单条件查询"), single);
    queryButton->setEnabled(true);
    connect(queryButton, &QPushButton::clicked, this, guarded(prompter_, single));
    onCommand(QStringLiteral("综合查询"), [this] {
        CombinedQueryDialog w(data_, prompter_, searchLink(), this);
        prompter_.exec(w);
    });
    // A click on an arrow searches; typing into the fields does not.
    for (UpDownSpinBox *spin : {fromYearBox, fromMonthBox, fromDayBox, toYearBox, toMonthBox, toDayBox})
        connect(spin, &UpDownSpinBox::stepped, this, guarded(prompter_, [this] { runDateRange(); }));
}
