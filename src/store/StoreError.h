#pragma once
#include "common/CommandError.h"

namespace store {

// An error of the database or of a dataset operation. Its text is the
// engine's own message (or the dataset's) and ends the command that ran it.
class DatabaseError : public CommandError {
public:
    using CommandError::CommandError;
};

// A write refused because another row already holds a value that must be
// unique (another desk took the same print serial a moment before).
class UniqueConflict : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Raised by an event handler to abandon the dataset operation that called it,
// after the handler has shown whatever it had to say. Whoever runs a command
// drops it silently; the dataset keeps the state it had before the operation.
class Abort : public CommandAbandoned {
};

} // namespace store
