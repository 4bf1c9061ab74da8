// The statements the search window runs, put into the shared query with their bound values. A
// word's search is narrowed by the catalogue's search index where the driver has one that serves
// the word, the plain scan of every row otherwise; either gives the same lines. No widgets.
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

// Closes `query`, then gives it the statement for all programs of the disc `discId`.
void prepareDiscListing(platform::Query& query, int discId);
