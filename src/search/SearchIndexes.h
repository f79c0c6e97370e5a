#pragma once

namespace store {
class Database;
}

namespace search {

// Adds the indexes the searches read through to a database made before they
// were part of its schema; a database that has them is left as it is.
void addSearchIndexes(store::Database &db);

} // namespace search
