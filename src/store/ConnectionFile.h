#pragma once
#include <QString>

namespace store {

// The warning for a connection file (data/connection.conf) that holds a
// password while other users of the machine may read it; empty when the
// file holds none, cannot be read, or only its owner may read it. On Windows,
// where the file's access list is not read, whenever the file holds one.
QString exposedPasswordWarning(const QString &connectionFile, const QString &connectionString);

// Whether a libpq connection string (keywords or a URI) names a password.
bool holdsPassword(const QString &connectionString);

} // namespace store
