// The search statement of a word, put into the shared query with its bound values: narrowed by
// the catalogue's search index where the driver has one that serves the word, the plain scan of
// every row otherwise. Either gives the same lines. No widgets: the search window runs it.
#pragma once

#include <QString>

namespace platform {
class Database;
class Query;
} // namespace platform

enum class SearchPath { IndexWhereItServes, ScanEveryRow };

// Closes `query`, then gives it the statement for `upperCasedWord` and its bound values.
void prepareSearch(platform::Query& query, platform::Database& database, const QString& upperCasedWord,
    SearchPath path = SearchPath::IndexWhereItServes);
