#pragma once
#include <QDialog>
#include <optional>

class Prompter;
class OfficeData;

namespace views {

class DatasetGrid;

// The value chooser "选择内容" over valueChoices: the dictionary values of one
// item name. A double-click answers with that row's value, "返回" answers with
// an empty text (the item is cleared), closing by the frame gives no answer.
class ValueChooser : public QDialog {
    Q_OBJECT
public:
    ValueChooser(OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);

    enum class Outcome { Closed, Chosen, Cleared };
    Outcome outcome() const { return outcome_; }
    DatasetGrid *grid() const { return grid_; }

private:
    void choose(int row);

    OfficeData &data_;
    Prompter &prompter_;
    DatasetGrid *grid_;
    Outcome outcome_ = Outcome::Closed;
};

// The dictionary editor "字典管理" over dictionary: the values of 币种.
class DictionaryEditor : public QDialog {
    Q_OBJECT
public:
    DictionaryEditor(OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);
    DatasetGrid *grid() const { return grid_; }

private:
    DatasetGrid *grid_;
};

// The chooser button of a bill item: shows the values stored for the item's
// name and gives the text the item takes, or nothing when it keeps its own.
// Database errors are reported and give nothing.
std::optional<QString> chooseDictionaryValue(OfficeData &data, Prompter &prompter, const QString &itemName,
                                             QWidget *parent = nullptr);

// The dictionary editor on the currency values (double-click on the currency
// box). The caller refills the currency box afterwards.
void editCurrencyDictionary(OfficeData &data, Prompter &prompter, QWidget *parent = nullptr);

// The currency symbols stored in the dictionary, in table order.
QStringList currencySymbols(OfficeData &data);

} // namespace views
