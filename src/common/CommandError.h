#pragma once
#include <QString>
#include <stdexcept>

// An error that ends the current command; the command's caller shows its text
// in the standard error report and the program goes on.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString &text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};

// Ends the current command silently: whoever raised it has already said what
// there was to say (or the operator chose to stop).
class CommandAbandoned {
};
