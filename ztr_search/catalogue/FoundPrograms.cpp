#include "ztr_search/catalogue/FoundPrograms.h"

#include "platform/database/Database.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/CatalogueText.h"

#include <QHash>
#include <algorithm>

namespace {

const QString programs = QStringLiteral("t_programy");
const QString discs = QStringLiteral("t_plyty");

// The second number of each pair in `found`, each once, in order.
std::vector<qint64> discNumbersIn(const PackedPairs& found)
{
    std::vector<qint64> numbers;
    found.forEach(0, found.size(), [&](qint64 /*program*/, qint64 disc) {
        // Most programs follow one of their disc's: those are not kept twice.
        if (numbers.empty() || numbers.back() != disc)
            numbers.push_back(disc);
    });
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Where in a list of discs sorted by number the discs of one number lie. Numbers that lie close
// together, as discs' ids and keys do, are looked up in a table: a third of a large catalogue is
// hundreds of thousands of look-ups, each a search otherwise.
class DiscRanges {
public:
    explicit DiscRanges(const std::vector<std::pair<qint64, qint64>>& discs)
        : discs_(discs)
    {
        if (discs.empty())
            return;
        lowest_ = discs.front().first;
        span_ = static_cast<quint64>(discs.back().first) - static_cast<quint64>(lowest_);
        if (span_ > 4 * discs.size() + 1024)
            return;
        // firstFrom_[k]: the first disc whose number is lowest_ + k or more.
        firstFrom_.resize(span_ + 2);
        std::size_t disc = 0;
        for (quint64 k = 0; k < firstFrom_.size(); ++k) {
            while (disc < discs.size() && static_cast<quint64>(discs[disc].first) - static_cast<quint64>(lowest_) < k)
                ++disc;
            firstFrom_[k] = static_cast<std::uint32_t>(disc);
        }
    }

    // The discs of `number`, as the indexes from the first to one past the last.
    std::pair<std::size_t, std::size_t> of(qint64 number) const
    {
        if (!firstFrom_.empty()) {
            const quint64 k = static_cast<quint64>(number) - static_cast<quint64>(lowest_);
            if (number < lowest_ || k > span_)
                return {};
            return { firstFrom_[k], firstFrom_[k + 1] };
        }
        const auto before = [](const std::pair<qint64, qint64>& disc, qint64 n) { return disc.first < n; };
        const auto after = [](qint64 n, const std::pair<qint64, qint64>& disc) { return n < disc.first; };
        const auto first = std::lower_bound(discs_.begin(), discs_.end(), number, before);
        const auto last = std::upper_bound(first, discs_.end(), number, after);
        return { std::size_t(first - discs_.begin()), std::size_t(last - discs_.begin()) };
    }

private:
    const std::vector<std::pair<qint64, qint64>>& discs_;
    qint64 lowest_ = 0;
    quint64 span_ = 0;
    std::vector<std::uint32_t> firstFrom_;
};

int columnIndex(platform::Query& query, const QString& name)
{
    const int index = query.fieldIndex(name);
    if (index < 0)
        query.fieldByName(name); // throws the engine's "not found"
    return index;
}

} // namespace

ResultLineColumns::ResultLineColumns(platform::Query& query)
    : query_(query)
    , name_(columnIndex(query, QStringLiteral("nazwa_programu")))
    , description_(columnIndex(query, QStringLiteral("opis_programu")))
    , requirements_(columnIndex(query, QStringLiteral("wymagania")))
    , installPath_(columnIndex(query, QStringLiteral("instalacja")))
    , disc_(columnIndex(query, QStringLiteral("nazwa_plyty")))
{
}

QString ResultLineColumns::line() const
{
    return resultLine(lineField(query_.value(name_)), lineField(query_.value(description_)),
        lineField(query_.value(requirements_)), lineField(query_.value(installPath_)), lineField(query_.value(disc_)));
}

FoundPrograms::FoundPrograms(platform::Query& query, std::shared_ptr<platform::Query> reader,
    platform::Database& database, const QString& upperCasedWord)
    : database_(database)
    , reader_(std::move(reader))
{
    // Whether the search index stands in the file, the rows found and their discs: a handful of
    // statements, which take the file's read lock once for all of them.
    const platform::ReadingAsOne together(database);
    // A catalogue made elsewhere may give two discs one id, and a program on it found by one disc's
    // name only is listed with that disc alone: such a catalogue is searched with the discs.
    const bool discIdsUnique = !database.uniquenessNotEnforced().contains(QStringLiteral("t_plyty.id_plyty"));
    const PreparedSearch search = prepareSearch(query, database, upperCasedWord, SearchPath::IndexWhereItServes,
        discIdsUnique ? SearchColumns::ProgramKeysAndDiscIds : SearchColumns::ProgramAndDiscKeys);
    PackedPairs found;
    const auto keep = [&](const qint64* row) { found.append(row[0], row[1]); };
    // Rows in the order of the programs' keys can be read in halves of them at once.
    if (search.keyColumn.isEmpty())
        query.readWholeNumberRows(2, keep);
    else
        query.readWholeNumberRowsInHalves(2, programs, search.keyColumn, search.halving, keep);
    found.shrinkToFit();
    keepWithTheirDiscs(found, discIdsUnique ? discsWithIdsIn(found) : discsWithKeysIn(found));
}

void FoundPrograms::keepWithTheirDiscs(const PackedPairs& found, const DiscsByNumber& discsByNumber)
{
    const DiscRanges discsOf(discsByNumber);
    // A program is listed with each disc the number beside it names, and not at all when there is
    // none, as the join of the two tables lists it.
    found.forEach(0, found.size(), [&](qint64 program, qint64 discNumber) {
        const auto [first, last] = discsOf.of(discNumber);
        for (std::size_t disc = first; disc < last; ++disc)
            programs_.append(program, static_cast<qint64>(disc));
    });
    programs_.shrinkToFit();
    discKeys_.reserve(discsByNumber.size());
    for (const auto& disc : discsByNumber)
        discKeys_.push_back(disc.second);
}

FoundPrograms::DiscsByNumber FoundPrograms::discsWithKeysIn(const PackedPairs& found)
{
    DiscsByNumber discsByKey;
    for (const qint64 key : discNumbersIn(found))
        discsByKey.emplace_back(key, key);
    return discsByKey;
}

FoundPrograms::DiscsByNumber FoundPrograms::discsWithIdsIn(const PackedPairs& found)
{
    // A few programs' discs are looked up by their ids; for many, reading every disc costs less.
    constexpr std::size_t fewPrograms = 256;
    platform::Query& reader = *reader_;
    reader.close();
    reader.clearSql();
    QStringList statement;
    if (found.size() <= fewPrograms) {
        const std::vector<qint64> ids = discNumbersIn(found);
        if (ids.empty())
            return {};
        QStringList placeholders;
        for (const qint64 id : ids) {
            placeholders << QStringLiteral("?");
            reader.addBindValue(id);
        }
        statement = discKeysStatement(
            database_.rowKey(discs), QStringLiteral("id_plyty in (%1)").arg(placeholders.join(u',')));
    } else {
        statement = discKeysStatement(database_.rowKey(discs));
    }
    for (const QString& text : statement)
        reader.addSql(text);
    DiscsByNumber discsById;
    reader.readWholeNumberRows(2, [&](const qint64* disc) { discsById.emplace_back(disc[0], disc[1]); });
    if (!std::is_sorted(discsById.begin(), discsById.end()))
        std::sort(discsById.begin(), discsById.end());
    return discsById;
}

FoundPrograms::~FoundPrograms() = default;

QString FoundPrograms::line(qsizetype index)
{
    if (index == 0)
        return summaryLine(programCount());
    if (index < 0 || index > programCount())
        return {};
    const qsizetype program = index - 1;
    return page(program / pageLines).at(program % pageLines);
}

const QStringList& FoundPrograms::page(qsizetype number)
{
    if (const auto kept = pages_.find(number); kept != pages_.end())
        return kept->second;
    const qsizetype first = number * pageLines;
    const qsizetype last = std::min(first + pageLines, programCount());
    std::vector<qint64> programKeys;
    std::vector<qint64> discKeys;
    programs_.forEach(std::size_t(first), std::size_t(last), [&](qint64 program, qint64 disc) {
        programKeys.push_back(program);
        discKeys.push_back(discKeys_[std::size_t(disc)]);
    });
    const auto programsAmong = database_.rowKeyAmong(programs, programKeys);
    const auto discsAmong = database_.rowKeyAmong(discs, discKeys);
    platform::Query& reader = *reader_;
    reader.close();
    reader.clearSql();
    for (const QString& text : linesOfRowsStatement(
             database_.rowKey(programs), database_.rowKey(discs), programsAmong.first, discsAmong.first))
        reader.addSql(text);
    for (const QVariant& value : programsAmong.second + discsAmong.second)
        reader.addBindValue(value);

    QHash<std::pair<qint64, qint64>, QString> lines;
    try {
        reader.open();
        const ResultLineColumns columns(reader);
        const int programKey = reader.fieldIndex(QStringLiteral("program_key"));
        const int discKey = reader.fieldIndex(QStringLiteral("disc_key"));
        for (; !reader.eof(); reader.next())
            lines.insert({ reader.value(programKey).toLongLong(), reader.value(discKey).toLongLong() }, columns.line());
    } catch (...) {
        reader.close();
        throw;
    }
    // The rows' read lock goes at once: the list may stay on screen for hours.
    reader.close();

    QStringList made;
    made.reserve(last - first);
    for (std::size_t k = 0; k < programKeys.size(); ++k)
        made << lines.value({ programKeys[k], discKeys[k] });
    if (pagesRead_.size() == keptPages) {
        pages_.erase(pagesRead_.front());
        pagesRead_.pop_front();
    }
    pagesRead_.push_back(number);
    return pages_.emplace(number, std::move(made)).first->second;
}
