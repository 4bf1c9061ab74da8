// The statements the search window runs, put into the shared query with their bound values. A
// word's search is narrowed by the catalogue's search index where the driver has one that serves
// the word, the plain scan of every row otherwise; either gives the same lines. No widgets.
#pragma once

#include "platform/database/DatabaseDriver.h"

#include <QString>

namespace platform {
class Database;
class Query;
} // namespace platform

enum class SearchPath { IndexWhereItServes, ScanEveryRow };
// What each row of a search holds: the texts of its result line, or two whole numbers that name
// the program and its disc, for the lines to be read when needed. Those are the program's
// Database::rowKey and its disc's, or its disc's id instead: then the programs are read without
// their discs, each program found once, with a disc or without, the discs to be found by their
// ids. That holds the same programs only while no two discs share an id.
enum class SearchColumns { LineTexts, ProgramAndDiscKeys, ProgramKeysAndDiscIds };

// How the rows of a prepared search come: in the order of the programs' rowKey, held by
// `keyColumn`, or, when that is empty, in no order to read in halves by; and when to halve them.
struct PreparedSearch {
    QString keyColumn;
    platform::Halving halving;
};

// Closes `query`, then gives it the statement for `upperCasedWord` and its bound values.
PreparedSearch prepareSearch(platform::Query& query, platform::Database& database, const QString& upperCasedWord,
    SearchPath path = SearchPath::IndexWhereItServes, SearchColumns columns = SearchColumns::LineTexts);

// Closes `query`, then gives it the statement for all programs of the disc `discId`.
void prepareDiscListing(platform::Query& query, int discId);
