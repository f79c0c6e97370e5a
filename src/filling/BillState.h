#pragma once
#include <QString>
#include <QStringList>

// The bill's run-time state beside the editors: what the amount is, whether
// the next write-back starts a new print record, the print-record column
// names of the last fill or write-back, and the currency sign of the digit
// boxes. Whether the editors show item names is the canvas's own flag
// (BillCanvas::namesShown).
struct BillState {
    // "0" when the bill has no amount; otherwise "##.00" (0.5 is ".50").
    QString amountText = QStringLiteral("0");
    // Set by a new bill: the next write-back appends a print record.
    bool newBill = false;
    // The columns of 打印数据, refreshed at each fill and write-back.
    QStringList fieldNames;
    // The text of the currency box.
    QString currencySign = QStringLiteral("￥");
};
