#pragma once
#include "common/AppDir.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The catalogue of bill templates: banks (level 0) and their bill types
// (level 1). Nodes are numbered by absolute index, depth first from 0: the
// first bank is 0, its first bill type 1.
namespace catalogue {

struct Bank {
    QString name;
    QStringList bills;
};

using Tree = QList<Bank>;

// The catalogue the program starts with, in order.
const Tree &fixedTree();

// One node of the tree; bill is empty for a bank node.
struct Node {
    int bankRow = 0;  // position of the bank, from 0
    int billRow = -1; // position of the bill type within its bank, -1 for the bank
    QString bank;
    QString bill;
    bool isBill() const { return billRow >= 0; }
};

int nodeCount(const Tree &tree = fixedTree());
// The node with that absolute index, or nothing when there is none.
std::optional<Node> nodeAt(int index, const Tree &tree = fixedTree());
// The absolute index of a bank (billRow -1) or of one of its bill types, or
// nothing when the rows name no node.
std::optional<int> indexOf(int bankRow, int billRow, const Tree &tree = fixedTree());
// The absolute index of a node named by its texts (bill empty for the bank).
std::optional<int> indexOf(const QString &bank, const QString &bill, const Tree &tree = fixedTree());

// danju/danju.list: one line per node, one TAB per level before its text.
QStringList templateListLines(const Tree &tree = fixedTree());
// Writes danju/danju.list whole (GBK, CR LF); the error text on failure.
std::optional<QString> writeTemplateList(const AppDir &appDir, const Tree &tree = fixedTree());

// The node to reopen at start, from danju/Dj_No.txt.
struct LastTemplateNode {
    int index = 1;
    QString error; // set when the file cannot be used; index is then meaningless
    bool ok() const { return error.isEmpty(); }
};
// Absent file: index 1. Otherwise the first line as a decimal number, which
// must name a node of the tree; anything else gives an error text.
LastTemplateNode readLastTemplateNode(const AppDir &appDir, const Tree &tree = fixedTree());
// Replaces danju/Dj_No.txt with the index; the error text on failure.
std::optional<QString> writeLastTemplateNode(const AppDir &appDir, int index);

// AppDir/danju/<bank>/<bill><suffix>, suffix such as ".dat", ".jpg", ".dbg", ".fb1".
QString templatePath(const AppDir &appDir, const QString &bank, const QString &bill,
                     const QString &suffix);
// AppDir/danju/<bank>
QString bankFolder(const AppDir &appDir, const QString &bank);

} // namespace catalogue
