/*
 * Puts the word's search statement into the shared query. When the index serves the programs
 * table, the statement is narrowed to candidate rows; otherwise one scan statement is used with
 * the pattern bound once. Bound values follow the placeholders in the order the statement lists
 * them.
 */
#include "ztr_search/CatalogueSearch.h"

#include "platform/database/Database.h"
#include "ztr_search/CatalogueText.h"

void prepareSearch(platform::Query& query, platform::Database& database, const QString& upperCasedWord, SearchPath path)
{
    // Both close and clearSql run first, so the lines added below are the query's whole text.
    query.close();
    query.clearSql();
    const QString pattern = searchPattern(upperCasedWord);
    const QString anyColumnLike = database.anyUpperCaseLike(searchedColumns());
    // ScanEveryRow gives empty candidates and takes the same branch as an index that does not
    // serve.
    const platform::SearchCandidates programs = path == SearchPath::IndexWhereItServes
        ? database.upperCaseLikeCandidates(QStringLiteral("t_programy"), programColumns(), pattern)
        : platform::SearchCandidates {};
    // Bound, not spliced: a quote in the word is searched for like any other character.
    if (programs.isEmpty()) {
        for (const QString& line : searchStatement(anyColumnLike))
            query.addSql(line);
        query.addBindValue(pattern);
        return;
    }
    const platform::SearchCandidates discs
        = database.upperCaseLikeCandidates(QStringLiteral("t_plyty"), discColumns(), pattern);
    // Disc candidates, when found, are joined by "and" in front of the plain disc-name match.
    // Without them, the plain match stands alone.
    QString discNameLike = database.anyUpperCaseLike(discColumns());
    if (!discs.isEmpty())
        discNameLike = discs.condition + QStringLiteral(" and ") + discNameLike;
    for (const QString& line : narrowedSearchStatement(anyColumnLike, programs.condition, discNameLike, programs.order))
        query.addSql(line);
    // Values bind by position: the pattern, then the program values, then the disc values, then
    // the pattern again.
    query.addBindValue(pattern);
    for (const QVariant& value : programs.values)
        query.addBindValue(value);
    for (const QVariant& value : discs.values)
        query.addBindValue(value);
    query.addBindValue(pattern);
}
