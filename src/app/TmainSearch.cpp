// The main window's searches: the single-condition and combined dialogs, and
// the date range on the page "数据处理".
#include "app/PanelStatusBar.h"
#include "app/Tmain.h"
#include "app/Widgets.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "search/CombinedQueryDialog.h"
#include "search/SearchRun.h"
#include "search/SingleConditionDialog.h"
#include "store/TDataModule1.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

search::SearchLink Tmain::searchLink()
{
    search::SearchLink link;
    // The records searched are those of the loaded template, and only while
    // the tree shows a bill type selected.
    link.selectedTemplate = [this]() -> std::optional<search::Template> {
        if (!isBillNode(TreeView1->currentItem()) || loadedBill_.isEmpty())
            return std::nullopt;
        return search::Template{loadedBank_, loadedBill_};
    };
    link.showTotal = [this](const QString &text) { StatusBar1_->setPanelText(1, text); };
    link.showDataPage = [this] { PageControl1->setCurrentIndex(1); };
    return link;
}

void Tmain::SetSearch_date()
{
    const QDate today = QDate::currentDate();
    UpDown4->setValue(today.year());
    UpDown5->setValue(today.month());
    UpDown6->setValue(1);
    UpDown7->setValue(today.year());
    UpDown8->setValue(today.month());
    UpDown9->setValue(today.day());
}

void Tmain::Search_data_Formdate()
{
    search::Search_data_Formdate(data_, prompter_, searchLink(),
                                 {UpDown4->value(), UpDown5->value(), UpDown6->value()},
                                 {UpDown7->value(), UpDown8->value(), UpDown9->value()});
}

void Tmain::connectSearchCommands()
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
    for (UpDownSpinBox *spin : {UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9})
        connect(spin, &UpDownSpinBox::stepped, this, guarded(prompter_, [this] { Search_data_Formdate(); }));
}
