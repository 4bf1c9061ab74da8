#include "ztr_search/catalogue/CatalogueText.h"

#include "ztr_search/catalogue/CatalogueSchema.h"

#include <QCollator>
#include <QLocale>
#include <QStringBuilder>
#include <algorithm>

namespace {

// The searched columns of `table`, or of every table when it is empty, in the catalogue's order.
QStringList searchedColumnsOf(const QString& table = QString())
{
    QStringList columns;
    for (const platform::SearchedColumn& searched : catalogueSearchedColumns())
        if (table.isEmpty() || searched.table == table)
            columns << searched.column;
    return columns;
}

// What a result line is made of, in the order the window reads it, each named by its table: a
// search index read beside them has columns of the same names.
const QString lineColumns
    = QStringLiteral("t_programy.nazwa_programu as nazwa_programu, t_programy.opis_programu as opis_programu, "
                     "t_programy.wymagania as wymagania, t_programy.instalacja as instalacja, "
                     "t_plyty.nazwa_plyty as nazwa_plyty");
// Every program with its disc, before any condition on them.
const QString programsWithTheirDiscs
    = QStringLiteral("from t_programy, t_plyty where (t_programy.id_plyty=t_plyty.id_plyty)");
// Every program that names a disc, without reading the disc.
const QString programsAlone = QStringLiteral("from t_programy where (t_programy.id_plyty is not null)");

const QString& searchedRows(SearchedRows rows)
{
    return rows == SearchedRows::ProgramsAlone ? programsAlone : programsWithTheirDiscs;
}

// The same rows with `table` read beside them.
QString searchedRowsBeside(SearchedRows rows, const QString& table)
{
    QString from = searchedRows(rows);
    return from.insert(from.indexOf(QStringLiteral(" where ")), QStringLiteral(", ") + table);
}

} // namespace

QStringList searchedColumns()
{
    return searchedColumnsOf();
}

QStringList searchStatement(const QString& anyColumnLike, const QString& selected, SearchedRows rows)
{
    return { QStringLiteral("select %1 ").arg(selected.isEmpty() ? lineColumns : selected), searchedRows(rows) + u' ',
        QStringLiteral("and (%1)").arg(anyColumnLike) };
}

QStringList narrowedSearchStatement(const QString& programsMatching, const QString& discsMatching,
    const QString& rowKey, const QString& selected, SearchedRows rows, const ProgramsIndex& programsIndex)
{
    const QString columns = selected.isEmpty() ? lineColumns : selected;
    const QString& from = searchedRows(rows);
    const bool indexLeads = !programsIndex.table.isEmpty();
    // Each part on its own table, so that each can go through that table's index; disc names are
    // matched once per disc, not once per program on it. A program both parts find comes once.
    // Ordered as a whole rather than as a subquery, so that SQLite merges the parts as they come.
    // Where a row holds its disc, the disc found is that one: of two discs that share an id, only
    // the one whose name holds the word is listed.
    const QString onDiscsFound = rows == SearchedRows::ProgramsWithTheirDiscs
        ? QStringLiteral("and (%1) ").arg(discsMatching)
        : QStringLiteral("and t_programy.id_plyty in (select id_plyty from t_plyty where %1) ").arg(discsMatching);
    return {
        indexLeads
            ? QStringLiteral("select %1, %2 as row_key %3 and (%4) ")
                  .arg(columns, programsIndex.rowKey, searchedRowsBeside(rows, programsIndex.table),
                      programsIndex.matching)
            : QStringLiteral("select %1, %2 as row_key %3 and (%4) ").arg(columns, rowKey, from, programsMatching),
        QStringLiteral("union all select %1, %2 %3 ").arg(columns, rowKey, from),
        onDiscsFound,
        QStringLiteral("and (%1) is not true ").arg(programsMatching),
        QStringLiteral("order by row_key"),
    };
}

QStringList linesOfRowsStatement(
    const QString& programKey, const QString& discKey, const QString& programsAmong, const QString& discsAmong)
{
    return { QStringLiteral("select %1, %2 as program_key, %3 as disc_key ").arg(lineColumns, programKey, discKey),
        programsWithTheirDiscs + u' ', QStringLiteral("and (%1) and (%2)").arg(programsAmong, discsAmong) };
}

QStringList discKeysStatement(const QString& discKey, const QString& idsAmong)
{
    return { QStringLiteral("select id_plyty, %1 from t_plyty where id_plyty is not null").arg(discKey),
        idsAmong.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(idsAmong),
        QStringLiteral(" order by id_plyty") };
}

QStringList programColumns()
{
    return searchedColumnsOf(QStringLiteral("t_programy"));
}

QStringList discColumns()
{
    return searchedColumnsOf(QStringLiteral("t_plyty"));
}

QString searchPattern(const QString& upperCasedWord)
{
    return u'%' + upperCasedWord + u'%';
}

QStringList discStatement()
{
    return { QStringLiteral(
        "select * from t_programy, t_plyty where ((t_programy.id_plyty=t_plyty.id_plyty )and (t_plyty.id_plyty=?))") };
}

std::vector<std::size_t> polishOrder(const QStringList& names)
{
    QCollator polish { QLocale(QLocale::Polish, QLocale::Poland) };
    polish.setCaseSensitivity(Qt::CaseInsensitive);
    // A key per name, compared as bytes, instead of the collator comparing names again and again.
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(polish.sortKey(names[i]), static_cast<std::size_t>(i));
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys)
        order.push_back(key.second);
    return order;
}

QString lineField(const QVariant& value)
{
    return value.isNull() ? QStringLiteral(".") : value.toString();
}

QString resultLine(const QString& name, const QString& description, const QString& requirements,
    const QString& installPath, const QString& discName)
{
    // Put together in one allocation: the window makes a line for every program found.
    return name % QStringLiteral(" - ") % description % requirements % QStringLiteral(" Instalacja: ") % installPath
        % QStringLiteral(". Płyta: ") % discName;
}

namespace {

const QString installMarker = QStringLiteral("Instalacja: ");
const QString discMarker = QStringLiteral(". Płyta: ");

} // namespace

std::optional<QString> installPathOfLine(const QString& line)
{
    const qsizetype install = line.indexOf(installMarker);
    const qsizetype disc = line.indexOf(discMarker);
    if (install < 0 || disc < 0)
        return std::nullopt;
    // A ". Płyta: " in the description, before the first "Instalacja: ", leaves an empty path,
    // which names the drive itself and so no installer on it: the user is asked for the disc.
    const qsizetype start = install + installMarker.size();
    return line.mid(start, std::max<qsizetype>(disc - start, 0));
}

std::optional<QString> discNameOfLine(const QString& line)
{
    const qsizetype disc = line.indexOf(discMarker);
    if (disc < 0)
        return std::nullopt;
    return line.mid(disc + discMarker.size());
}

QString summaryLine(qsizetype programCount)
{
    return QStringLiteral("Znaleziono %1 programów").arg(programCount);
}

bool isSummaryLine(const QString& line)
{
    return line.startsWith(QStringLiteral("Znaleziono"));
}
