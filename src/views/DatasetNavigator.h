#pragma once
#include <QWidget>
#include <functional>
#include <map>

class Prompter;
class QToolButton;

namespace store {
class Dataset;
}

namespace views {

using store::Dataset;


// The button row of a grid: first, prior, next, last, insert, delete, edit,
// post, cancel and refresh on one dataset, each enabled when it applies. It
// asks nothing itself (a question belongs to the dataset's delete rule);
// errors go to the standard error report, abandoned operations say nothing.
class DatasetNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

    explicit DatasetNavigator(QWidget *parent = nullptr);
    void setDataset(Dataset &dataset, Prompter &prompter);
    // Shows only the buttons given (all by default).
    void setVisibleButtons(std::initializer_list<Button> buttons);
    QToolButton *button(Button b) const { return buttons_.at(b); }
    // Brings the buttons up to date with the dataset (done on its signals).
    void updateButtons();

    // Runs one dataset operation as the buttons do.
    static void run(Prompter &prompter, const std::function<void()> &operation);

private:
    void press(Button b);

    Dataset *ds_ = nullptr;
    Prompter *prompter_ = nullptr;
    std::map<Button, QToolButton *> buttons_;
};

} // namespace views
