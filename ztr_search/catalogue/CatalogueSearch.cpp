#include "ztr_search/catalogue/CatalogueSearch.h"

#include "platform/database/Database.h"
#include "ztr_search/catalogue/CatalogueText.h"

namespace {

// A condition with the values of its "?" placeholders, in order.
struct BoundCondition {
    QString text;
    QVariantList values;
};

// The rows where the word is in any of `columns`, through the index's `candidates`.
BoundCondition matching(platform::Database& database, const platform::SearchCandidates& candidates,
    const QStringList& columns, const QString& pattern)
{
    if (candidates.exact)
        return { candidates.condition, candidates.values };
    return { QStringLiteral("%1 and %2").arg(candidates.condition, database.anyUpperCaseLike(columns)),
        candidates.values + QVariantList { pattern } };
}

} // namespace

PreparedSearch prepareSearch(platform::Query& query, platform::Database& database, const QString& upperCasedWord,
    SearchPath path, SearchColumns columns)
{
    query.close();
    query.clearSql();
    const bool keys = columns != SearchColumns::LineTexts;
    const bool discIds = columns == SearchColumns::ProgramKeysAndDiscIds;
    QString selected;
    if (keys)
        selected = database.rowKey(QStringLiteral("t_programy")) + QStringLiteral(", ")
            + (discIds ? QStringLiteral("t_programy.id_plyty") : database.rowKey(QStringLiteral("t_plyty")));
    // The discs are found by their ids afterwards: joining each program found to its disc here
    // would cost a look-up in the discs' table for every one.
    const SearchedRows rows = discIds ? SearchedRows::ProgramsAlone : SearchedRows::ProgramsWithTheirDiscs;
    const QString pattern = searchPattern(upperCasedWord);
    const auto candidates = [&](const QString& table, const QStringList& columns) {
        return path == SearchPath::IndexWhereItServes ? database.upperCaseLikeCandidates(table, columns, pattern)
                                                      : platform::SearchCandidates {};
    };
    const platform::SearchCandidates programs = candidates(QStringLiteral("t_programy"), programColumns());
    const platform::SearchCandidates discs = candidates(QStringLiteral("t_plyty"), discColumns());
    // Bound, not spliced: a quote in the word is searched for like any other character. A part
    // without its index would read every row of its table anyway.
    if (programs.isEmpty() || discs.isEmpty()) {
        // The disc's name is searched too, so each program is read with its disc here; a program
        // comes once even so, as it does from the other statements.
        for (const QString& line : searchStatement(database.anyUpperCaseLike(searchedColumns()),
                 discIds ? QStringLiteral("distinct ") + selected : selected))
            query.addSql(line);
        query.addBindValue(pattern);
        return {};
    }
    const BoundCondition programsMatching = matching(database, programs, programColumns(), pattern);
    const BoundCondition discsMatching = matching(database, discs, discColumns(), pattern);
    ProgramsIndex programsIndex;
    if (!programs.joinedTable.isEmpty()) {
        platform::SearchCandidates joined = programs;
        joined.condition = programs.joinedCondition;
        // The index's own columns bear the same names.
        QStringList ofPrograms;
        for (const QString& column : programColumns())
            ofPrograms << QStringLiteral("t_programy.") + column;
        programsIndex
            = { programs.joinedTable, matching(database, joined, ofPrograms, pattern).text, programs.joinedRowKey };
    }
    for (const QString& line : narrowedSearchStatement(
             programsMatching.text, discsMatching.text, programs.rowKey, selected, rows, programsIndex))
        query.addSql(line);
    for (const QVariant& value : programsMatching.values + discsMatching.values + programsMatching.values)
        query.addBindValue(value);
    // The programs on the discs found are gathered and sorted before the first row comes: where a
    // disc's name holds the word, there may be many of them.
    PreparedSearch prepared;
    prepared.keyColumn = QStringLiteral("row_key");
    prepared.halving.atOnce = programs.readsEveryRow;
    prepared.halving.atOnceIfAnyRowOf
        = QStringLiteral("select 1 from t_plyty where %1 limit 1").arg(discsMatching.text);
    prepared.halving.values = discsMatching.values;
    return prepared;
}

void prepareDiscListing(platform::Query& query, int discId)
{
    query.close();
    query.clearSql();
    for (const QString& line : discStatement())
        query.addSql(line);
    query.addBindValue(discId);
}
