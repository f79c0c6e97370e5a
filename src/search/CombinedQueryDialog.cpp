/*
 * Builds the combined-query dialog at fixed positions and passes its condition rows to
 * search::runCombinedQuery. The constructor creates five rows, each with a field box, an operator
 * box and a value edit. Every row after the first also gets a relation box. It then fills their
 * lists from the data's print columns. runQuery gathers the rows through rows(), passes them with
 * the link and prompter, and writes the match count into the read-only count edit only when the
 * query returns one.
 */
#include "search/CombinedQueryDialog.h"

#include "common/RunCommand.h"
#include "store/OfficeData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

CombinedQueryDialog::CombinedQueryDialog(OfficeData &data, Prompter &prompter, search::SearchLink link,
                                         QWidget *parent)
    : QDialog(parent), data_(data), prompter_(prompter), link_(std::move(link))
{
    setObjectName(QStringLiteral("CombinedQueryDialog"));
    setWindowTitle(QStringLiteral("综合查询窗口"));
    // The fixed height of 239 is what the status bar below relies on: it sits at 239 - 20, along
    // the bottom edge.
    setFixedSize(563, 239);
    auto label = [this](const QString &text, int left, int top) {
        auto *l = new QLabel(text, this);
        l->move(left, top);
        l->adjustSize();
        return l;
    };
    label(QStringLiteral("字段名称"), 8, 16);
    label(QStringLiteral("条件"), 136, 16);
    label(QStringLiteral("查询内容"), 260, 16);
    label(QStringLiteral("与前一个条件关系"), 452, 40)->setWordWrap(true);
    createConditionRows();

    label(QStringLiteral("符合条件记录数量"), 8, 184);
    count_ = new QLineEdit(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("countEdit"));
    count_->setReadOnly(true);
    count_->setGeometry(112, 180, 60, 20);
    showList_ = new QCheckBox(QStringLiteral("显示数据列表"), this);
    showList_->setObjectName(QStringLiteral("showListBox"));
    showList_->setGeometry(184, 180, 110, 20);
    // Checked or not, a click turns to the record list.
    connect(showList_, &QCheckBox::clicked, this, [this] {
        if (link_.showDataPage)
            link_.showDataPage();
    });
    // With autoDefault off, none of these buttons becomes the dialog's default when focused, so
    // Enter in a value edit does not press one.
    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 178, 75, 25);
        b->setAutoDefault(false);
        return b;
    };
    connect(button("queryButton", QStringLiteral("查询"), 300), &QPushButton::clicked, this,
            guarded(prompter_, [this] { runQuery(); }));
    button("cancelButton", QStringLiteral("取消"), 384); // no action of its own
    connect(button("backButton", QStringLiteral("返回"), 468), &QPushButton::clicked, this, &QDialog::reject);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("hintBar"));
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, 239 - 20, 563, 20);
    bar->addWidget(new QLabel(QStringLiteral("提示"), bar));
    bar->addWidget(new QLabel(QStringLiteral("查询内容必须从第一个开始填写！"), bar), 1);

    // Must run after createConditionRows, because it uses every widget pointer that function sets.
    fillConditionLists();
}

void CombinedQueryDialog::createConditionRows()
{
    for (int i = 0; i < RowCount; ++i) {
        // Example: row 0 sits at top 36 and row 4 at 148, below the captions at 16.
        const int top = 28 * (i + 1) + 8;
        auto combo = [&](const QString &name, int left, int width) {
            auto *c = new QComboBox(this);
            c->setObjectName(name.arg(i + 1));
            c->setEditable(true);
            c->setGeometry(left, top, width, 20);
            return c;
        };
        fields_[size_t(i)] = combo(QStringLiteral("FieldBox%1"), 8, 120);
        operators_[size_t(i)] = combo(QStringLiteral("OperatorBox%1"), 136, 120);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ValueEdit%1").arg(i + 1));
        edit->setGeometry(260, top, 180, 20);
        values_[size_t(i)] = edit;
        // Row 0 gets no relation box; its slot stays nullptr from the {} initializer, and
        // fillConditionLists and rows() test for that.
        if (i > 0)
            relations_[size_t(i)] = combo(QStringLiteral("RelationBox%1"), 452, 100);
    }
}

// The lists of the rows, filled once; the value edits start empty, so every
// row starts switched off.
void CombinedQueryDialog::fillConditionLists()
{
    QStringList names = search::printColumns(data_);
    // The ID column is dropped from the field choices, in any letter case.
    names.removeIf([](const QString &n) { return n.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; });
    for (int i = 0; i < RowCount; ++i) {
        operators_[size_t(i)]->addItems(search::operatorNames());
        operators_[size_t(i)]->setCurrentIndex(0);
        if (relations_[size_t(i)]) {
            relations_[size_t(i)]->addItems(search::relationCaptions());
            relations_[size_t(i)]->setCurrentIndex(0);
        }
        fields_[size_t(i)]->addItems(names);
        // Row i starts on the i-th column, so the rows begin on different fields. With fewer
        // columns than rows, the later rows start with no selection.
        fields_[size_t(i)]->setCurrentIndex(i < names.size() ? i : -1);
        values_[size_t(i)]->clear();
    }
}

std::vector<search::ConditionRow> CombinedQueryDialog::rows() const
{
    std::vector<search::ConditionRow> out;
    for (int i = 0; i < RowCount; ++i)
        out.push_back({fields_[size_t(i)]->currentText(), operators_[size_t(i)]->currentText(),
                       values_[size_t(i)]->text(), relations_[size_t(i)] ? relations_[size_t(i)]->currentText() : QString()});
    return out;
}

void CombinedQueryDialog::runQuery()
{
    // When the query gives no count, the count edit keeps its previous number.
    if (auto count = search::runCombinedQuery(data_, prompter_, link_, rows()))
        count_->setText(QString::number(*count));
}
