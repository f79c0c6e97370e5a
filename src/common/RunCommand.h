#pragma once
#include <QString>
#include <concepts>
#include <functional>

class Prompter;

// The one guard every command of the user interface runs in: menu commands,
// buttons, shortcuts, dialogs' own buttons, timers. A failure nothing inside
// caught ends the command in the standard error report and the program goes
// on as it was (the typed bill stays on screen); an abandoned command ends
// silently. Returns whether the command ran to its end.
bool runCommand(Prompter &prompter, const std::function<void()> &fn);

// The standard error report's text for the exception being handled (call it
// inside a catch block): a command's own text, or what the library said;
// empty for an abandoned command, which says nothing.
QString failureText();

// A slot that runs fn in the guard, for connect(): it takes the signal's
// arguments fn takes, so a handler needs no guard of its own.
template <typename Fn>
auto guarded(Prompter &prompter, Fn fn)
{
    return [&prompter, fn = std::move(fn)](auto &&...args) -> void
        requires std::invocable<Fn &, decltype(args)...>
    { runCommand(prompter, [&] { fn(args...); }); };
}
