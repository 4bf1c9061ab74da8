// The programs a search found, held as the keys of their rows rather than as lines: a word in a
// third of a large catalogue finds far more lines than anyone reads, so a line is made only when
// it is asked for, read back from the catalogue a page at a time and kept a while. No widgets.
#pragma once

#include "ztr_search/catalogue/PackedPairs.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class Database;
class Query;
} // namespace platform

// The columns a result line is made of, found once among a query's fields.
class ResultLineColumns {
public:
    // Throws the engine's "not found" for a column the query lacks.
    explicit ResultLineColumns(platform::Query& query);
    // The result line of the row the query stands on.
    QString line() const;

private:
    platform::Query& query_;
    int name_;
    int description_;
    int requirements_;
    int installPath_;
    int disc_;
};

class FoundPrograms {
public:
    // Runs the search for `upperCasedWord` on `query`, the shared one, and keeps the rows' keys.
    // `reader`, a query of the same database, reads the lines: kept from one search to the next,
    // the statements it reads them with stay prepared. Throws DatabaseError, as the statement does.
    FoundPrograms(platform::Query& query, std::shared_ptr<platform::Query> reader, platform::Database& database,
        const QString& upperCasedWord);
    ~FoundPrograms();
    FoundPrograms(const FoundPrograms&) = delete;
    FoundPrograms& operator=(const FoundPrograms&) = delete;

    // The summary line and one line per program found.
    qsizetype lineCount() const { return programCount() + 1; }
    qsizetype programCount() const { return static_cast<qsizetype>(programs_.size()); }
    // Line 0 is the summary, then the programs in the order the search gave them. A program
    // removed from the catalogue since has an empty line. Throws DatabaseError.
    QString line(qsizetype index);

private:
    static constexpr qsizetype pageLines = 64;
    static constexpr std::size_t keptPages = 32;

    // Discs as pairs of the number a search names them by and their keys, sorted by the number.
    using DiscsByNumber = std::vector<std::pair<qint64, qint64>>;

    // Keeps each program of `found`, pairs of a program's key and a number that names its disc,
    // with every disc of `discsByNumber` that the number names.
    void keepWithTheirDiscs(const PackedPairs& found, const DiscsByNumber& discsByNumber);
    // The discs `found` names by their ids, read from the catalogue.
    DiscsByNumber discsWithIdsIn(const PackedPairs& found);
    // The discs `found` names by their keys: each key is its own number.
    static DiscsByNumber discsWithKeysIn(const PackedPairs& found);
    const QStringList& page(qsizetype number);

    platform::Database& database_;
    std::shared_ptr<platform::Query> reader_; // not the shared query, whose last statement stays
    // Each program found, once for every disc the search paired it with, and that disc, held as an
    // index into the discs' keys: a third of a large catalogue is found at a few bytes a program.
    PackedPairs programs_;
    std::vector<qint64> discKeys_;
    std::map<qsizetype, QStringList> pages_;
    std::deque<qsizetype> pagesRead_; // the oldest first
};
