/*
 * Holds the fixed tree of banks and their bill types and maps between a flat node index and a pair
 * of bank row and bill row. In the flat index each bank takes one slot, followed by one slot per
 * bill. It also writes the tree as a tab-indented list to danju/danju.list, reads and writes the
 * last chosen index in danju/Dj_No.txt, and builds paths under danju/<bank>. The readers and
 * writers return an error text instead of raising.
 */
#include "templates/Catalogue.h"
#include "common/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace catalogue {

// Built once on first call and returned by reference; the order of banks and bills decides every
// flat index.
const Tree &fixedTree()
{
    static const Tree tree = {
        {"新版支票", {"转账支票", "现金支票", "无存根支票", "背书"}},
        {"中国建设银行", {"转账支票", "现金支票", "背书", "无存根转账支票"}},
        {"中国工商银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中国交通银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中国农业银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中国银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中国招商银行", {"转账支票", "现金支票", "支票广东", "无存根转账支票", "背书"}},
        {"中国邮政储蓄", {"转账支票", "现金支票", "无存根转账支票"}},
        {"福建兴业银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"商业银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"民生银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中信实业银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"北京银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"信用社", {"转账支票", "现金支票", "支票广东", "无存根转账支票", "背书"}},
        {"上海银行", {"支票", "无存根转账支票", "背书"}},
        {"日联银行", {"支票", "无存根转账支票", "背书"}},
        {"上海浦东发展银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"中国光大银行", {"转账支票", "现金支票", "无存根转账支票", "背书"}},
        {"广东发展银行", {"转账支票", "无存根转账支票", "背书"}},
        {"华夏银行", {"转账支票", "无存根转账支票", "背书"}},
    };
    return tree;
}

// Each bank counts itself plus its bills, e.g. a bank with four bills adds 5.
int nodeCount(const Tree &tree)
{
    int n = 0;
    for (const Bank &b : tree)
        n += 1 + int(b.bills.size());
    return n;
}

// Walks the banks, keeping the index of each bank's own node. E.g. the first bank spans 5, so
// index 6 falls in bank row 1 with billRow 6-5-1=0, its first bill. A billRow of -1 means the bank
// node itself, with an empty bill. Negative or past-the-end indexes give nothing.
std::optional<Node> nodeAt(int index, const Tree &tree)
{
    if (index < 0)
        return std::nullopt;
    int first = 0; // absolute index of the current bank
    for (int row = 0; row < tree.size(); ++row) {
        const Bank &b = tree[row];
        int span = 1 + int(b.bills.size());
        if (index < first + span) {
            int billRow = index - first - 1;
            return Node{row, billRow, b.name, billRow >= 0 ? b.bills[billRow] : QString()};
        }
        first += span;
    }
    return std::nullopt;
}

// Inverse of nodeAt: billRow -1 names the bank node, and out-of-range rows give nothing. E.g. bank
// row 1, bill row 2 gives 5+1+2=8.
std::optional<int> indexOf(int bankRow, int billRow, const Tree &tree)
{
    if (bankRow < 0 || bankRow >= tree.size() || billRow < -1
        || billRow >= tree[bankRow].bills.size())
        return std::nullopt;
    int first = 0;
    for (int row = 0; row < bankRow; ++row)
        first += 1 + int(tree[row].bills.size());
    return first + 1 + billRow;
}

std::optional<int> indexOf(const QString &bank, const QString &bill, const Tree &tree)
{
    for (int row = 0; row < tree.size(); ++row) {
        if (tree[row].name != bank)
            continue;
        // An empty bill asks for the bank node; a bill not found in the first bank with that name
        // gives nothing rather than the bank node.
        int billRow = bill.isEmpty() ? -1 : int(tree[row].bills.indexOf(bill));
        if (!bill.isEmpty() && billRow < 0)
            return std::nullopt;
        return indexOf(row, billRow, tree);
    }
    return std::nullopt;
}

// One line per bank followed by its bills, each prefixed by a tab.
QStringList templateListLines(const Tree &tree)
{
    QStringList lines;
    for (const Bank &b : tree) {
        lines << b.name;
        for (const QString &bill : b.bills)
            lines << QLatin1Char('\t') + bill;
    }
    return lines;
}

std::optional<QString> writeTemplateList(const AppDir &appDir, const Tree &tree)
{
    QString path = appDir.path("danju/danju.list");
    if (!textfile::writeGbkLines(path, templateListLines(tree)))
        return QStringLiteral("票据目录文件无法写入：%1").arg(path);
    return std::nullopt;
}

// A missing file gives the default result with no error. An unreadable file or a first line that
// is not a signed 1-to-9-digit number gives index 1 with an error text; the digit limit keeps
// toInt within int. An index that names no node is returned together with its error text.
LastTemplateNode readLastTemplateNode(const AppDir &appDir, const Tree &tree)
{
    QString path = appDir.path("danju/Dj_No.txt");
    if (!QFileInfo::exists(path))
        return {};
    std::optional<QStringList> lines = textfile::readGbkLines(path);
    if (!lines)
        return {1, QStringLiteral("票据编号文件无法读取：%1").arg(path)};
    QString first = lines->isEmpty() ? QString() : lines->first().trimmed();
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!decimal.match(first).hasMatch())
        return {1, QStringLiteral("“%1”不是有效的票据编号（%2）").arg(first, path)};
    int index = first.toInt();
    if (!nodeAt(index, tree))
        return {index, QStringLiteral("票据编号 %1 不存在（%2）").arg(index).arg(path)};
    return {index, {}};
}

// Writes the index as the only line, in GBK like the list file.
std::optional<QString> writeLastTemplateNode(const AppDir &appDir, int index)
{
    QString path = appDir.path("danju/Dj_No.txt");
    if (!textfile::writeGbkLines(path, {QString::number(index)}))
        return QStringLiteral("票据编号文件无法写入：%1").arg(path);
    return std::nullopt;
}

QString bankFolder(const AppDir &appDir, const QString &bank)
{
    return appDir.path(QStringLiteral("danju/") + bank);
}

// The suffix is appended directly to the bill name, so it must carry any separator such as a dot.
QString templatePath(const AppDir &appDir, const QString &bank, const QString &bill,
                     const QString &suffix)
{
    return bankFolder(appDir, bank) + QLatin1Char('/') + bill + suffix;
}

} // namespace catalogue
