// "打印票据登记簿": the register of the bills the data page shows.
#include "app/BillRegisterRows.h"
#include "app/MainWindow.h"
#include "app/PanelStatusBar.h"
#include "common/Prompter.h"
#include "print/RegisterPreviewWindow.h"
#include "store/OfficeData.h"

#include <algorithm>

namespace {

bool hasItemNamed(const BillContent &bill, const QString &name)
{
    for (ItemGroup g : AllItemGroups)
        for (const BillItem &item : bill.items(g))
            if (item.name == name)
                return true;
    return false;
}

// The dates a search's register covers, from its own bills: the search may
// reach further than any bill.
QString periodOf(const std::vector<billregister::Line> &lines)
{
    if (lines.empty())
        return {};
    const auto [first, last] = std::minmax_element(
        lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.date < b.date; });
    return first->date == last->date ? first->date : QStringLiteral("%1 至 %2").arg(first->date, last->date);
}

} // namespace

void MainWindow::printBillRegister()
{
    const auto selected = data_.mainWindow.selectedBill ? data_.mainWindow.selectedBill() : std::nullopt;
    if (currentDatPath_.isEmpty() || !selected || !data_.printRecords.isOpen()) {
        prompter_.notice(QStringLiteral("未选择票据！"));
        return;
    }
    const bool billNumbers = hasItemNamed(billContent(), QStringLiteral("票据号码"));
    std::vector<billregister::Line> lines = billregister::linesOf(data_.printRecords, billNumbers);
    if (lines.empty()) {
        prompter_.notice(QStringLiteral("没有可登记的票据。"));
        return;
    }
    billregister::Heading heading;
    heading.company = billregister::companyOf(data_.printRecords);
    heading.bank = selected->bank;
    heading.billType = selected->bill;
    // A list of the date range covers the range, days without a bill included.
    const store::Dataset &records = data_.printRecords;
    heading.period = records.commandText() == dateRangeList_.command && records.commandValues() == dateRangeList_.values
        ? dateRangeList_.period
        : periodOf(lines);
    heading.hasBillNumber = billNumbers;
    RegisterPreviewWindow preview(std::move(heading), std::move(lines), printer(), prompter_, appDir_, this);
    prompter_.exec(preview);
    if (!preview.lastOutput().isEmpty())
        statusPanels_->setPanelText(1, QStringLiteral("票据登记簿已送往 %1").arg(preview.lastOutput()));
}
