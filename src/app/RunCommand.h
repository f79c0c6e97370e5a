#pragma once
#include "common/Prompter.h"
#include "store/StoreError.h"

// Runs one command of the user interface: an error nothing inside caught ends
// the command in the standard error report, an abandoned dataset operation
// ends it silently. Returns whether the command ran to its end.
template <typename Fn>
bool runCommand(Prompter &prompter, Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const store::Abort &) {
        return false;
    } catch (const CommandError &e) {
        prompter.error(e.text());
        return false;
    }
}
