// The SQLite driver of the engine, over QtSql's QSQLITE. The only unit that knows SQLite's own
// statements and its C interface.
#include "platform/Errors.h"
#include "platform/database/CaseMapping.h"
#include "platform/database/DatabaseDriver.h"
#include "platform/database/LikeMatching.h"
#include "platform/database/SqliteReading.h"
#include "platform/database/SqliteStatements.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

void upperFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    if (argumentCount != 1 || sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int length = sqlite3_value_bytes(arguments[0]);
    const auto* mapping = static_cast<const CaseMapping*>(sqlite3_user_data(context));
    // One buffer for every call on the one thread the engine runs on, so a scan allocates rarely.
    thread_local std::string mapped;
    if (text && mapping->applyUtf8(std::string_view(text, static_cast<std::size_t>(length)), mapped))
        sqlite3_result_text(context, mapped.data(), static_cast<int>(mapped.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_value(context, arguments[0]);
}

// The common pattern "%word%" with no wildcard inside the word: a plain search for the word in
// the upper-cased value. Each character is upper-cased as it is read, so nothing is copied; both
// sides then fold ASCII letters, as LIKE does.
class ContainsSearch {
public:
    static std::optional<ContainsSearch> forPattern(std::string_view pattern, const CaseMapping& mapping)
    {
        if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%')
            return std::nullopt;
        const std::string_view word = pattern.substr(1, pattern.size() - 2);
        if (word.find_first_of("%_") != std::string_view::npos)
            return std::nullopt;
        return ContainsSearch(word, mapping);
    }

    bool foundIn(std::string_view text) const
    {
        if (word_.empty())
            return true;
        for (std::size_t at = 0; at < text.size();) {
            if (onlyAsciiStartsWord_) {
                // An ASCII byte always starts a character, and the others can be passed by unread.
                while (at < text.size() && !startsWord(text[at]))
                    ++at;
                if (at == text.size())
                    return false;
            }
            if (nextInValue(text, at) != word_[0])
                continue;
            std::size_t k = 1;
            for (std::size_t rest = at; k < word_.size() && rest < text.size(); ++k)
                if (nextInValue(text, rest) != word_[k])
                    break;
            if (k == word_.size())
                return true;
        }
        return false;
    }

private:
    ContainsSearch(std::string_view word, const CaseMapping& mapping)
        : mapping_(&mapping)
    {
        for (char32_t c = 0; c < 128; ++c)
            ascii_[c] = fold(mapping.map(static_cast<char16_t>(c)));
        for (std::size_t at = 0; at < word.size();)
            word_ += fold(decode(word, at));
        // A character outside ASCII can start the word only by mapping to its first character, in
        // either case, since both sides are folded afterwards.
        if (!word_.empty() && word_[0] < 128) {
            const auto first = static_cast<char16_t>(word_[0]);
            const auto small = static_cast<char16_t>(first >= u'A' && first <= u'Z' ? first - u'A' + u'a' : first);
            onlyAsciiStartsWord_ = !mapping.mapsIntoAscii(first) && !mapping.mapsIntoAscii(small);
        }
    }

    bool startsWord(char byte) const
    {
        const auto c = static_cast<unsigned char>(byte);
        return c < 0x80 && ascii_[c] == word_[0];
    }

    static char32_t fold(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

    // The character at `at`, moving past it. A byte that starts no valid character stands for
    // itself, outside the range of characters, so that it matches nothing a pattern holds.
    static char32_t decode(std::string_view text, std::size_t& at)
    {
        const std::size_t length = utf8CharacterLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t expected = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (expected != length) {
            ++at;
            return 0x110000 + lead;
        }
        char32_t c = expected == 1 ? lead : lead & (0x3F >> (expected - 1));
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        at += length;
        return c;
    }

    char32_t nextInValue(std::string_view text, std::size_t& at) const
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            return ascii_[lead];
        }
        const char32_t c = decode(text, at);
        return c < 0x10000 ? fold(mapping_->map(static_cast<char16_t>(c))) : c;
    }

    const CaseMapping* mapping_;
    std::array<char32_t, 128> ascii_ {};
    std::u32string word_;
    bool onlyAsciiStartsWord_ = false;
};

// What is made of a statement's constant first argument, the pattern, kept by SQLite for every row
// of the statement; made again into `uncached` when SQLite dropped it at once, as it may when
// memory is short.
template <typename Compiled, typename Make>
const Compiled& keptForStatement(sqlite3_context* context, Compiled& uncached, Make make)
{
    const auto* compiled = static_cast<const Compiled*>(sqlite3_get_auxdata(context, 0));
    if (!compiled) {
        sqlite3_set_auxdata(context, 0, new Compiled(make()), [](void* data) { delete static_cast<Compiled*>(data); });
        compiled = static_cast<const Compiled*>(sqlite3_get_auxdata(context, 0));
    }
    if (!compiled) {
        uncached = make();
        compiled = &uncached;
    }
    return *compiled;
}

// The result of "`matches` holds for any value after the first argument": 1, or else null when a
// value was null, as "null or false" is null in SQL, or else 0.
template <typename Matches>
void resultForAnyValue(sqlite3_context* context, int count, sqlite3_value** arguments, Matches matches)
{
    bool anyNull = false;
    for (int i = 1; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            anyNull = true;
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[i]));
        if (matches(std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(arguments[i]))))) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    if (anyNull)
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, 0);
}

// upper_like_any(pattern, value...): whether "upper(value) like pattern" holds for any value. One
// call per row instead of an upper() and a like() per column makes a search over every program
// of the catalogue several times faster.
void upperLikeAnyFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    if (argumentCount < 1 || sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* patternText = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const std::string_view pattern(patternText, static_cast<std::size_t>(sqlite3_value_bytes(arguments[0])));
    const auto* mapping = static_cast<const CaseMapping*>(sqlite3_user_data(context));
    thread_local std::string mapped;
    // The pattern is the same for every row of a statement: SQLite keeps what was made of it.
    using Compiled = std::optional<ContainsSearch>;
    Compiled uncached;
    const Compiled& compiled
        = keptForStatement(context, uncached, [&] { return ContainsSearch::forPattern(pattern, *mapping); });
    resultForAnyValue(context, argumentCount, arguments, [&](std::string_view value) {
        return compiled ? compiled->foundIn(value)
                        : likeMatches(pattern, mapping->applyUtf8(value, mapped) ? std::string_view(mapped) : value);
    });
}

// engine_text_like_any(pattern, text...): whether "upper(value) like pattern" holds for any value,
// given each value's search text, engine_search_text(value), which the index keeps beside it; a
// text that starts with a NUL holds several values, each after a NUL. The
// upper-casing is done once, when a row is written, so a search that no index serves reads bytes:
// a word without wildcards is looked for as it is, and any other pattern goes to LIKE's matcher,
// which folds what is already folded.
void textLikeAnyFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    if (argumentCount < 1 || sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* patternText = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const std::string_view pattern(
        patternText ? patternText : "", static_cast<std::size_t>(sqlite3_value_bytes(arguments[0])));
    // The pattern's word, its ASCII letters folded as LIKE folds them, when it is "%word%" alone.
    using Compiled = std::optional<std::string>;
    const auto compile = [&]() -> Compiled {
        if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%')
            return std::nullopt;
        std::string word(pattern.substr(1, pattern.size() - 2));
        if (word.find_first_of(std::string_view("%_\0", 3)) != std::string::npos)
            return std::nullopt;
        for (char& c : word)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return word;
    };
    Compiled uncached;
    const Compiled& compiled = keptForStatement(context, uncached, compile);
    resultForAnyValue(context, argumentCount, arguments, [&](std::string_view value) {
        // A whole character of the word never matches part of another in UTF-8, and a word without
        // a NUL never runs from one column's text into the next.
        if (compiled)
            return value.find(*compiled) != std::string_view::npos;
        if (value.empty() || value.front() != '\0')
            return likeMatches(pattern, value);
        for (std::size_t start = 1;;) {
            const std::size_t end = std::min(value.find('\0', start), value.size());
            if (likeMatches(pattern, value.substr(start, end - start)))
                return true;
            if (end == value.size())
                return false;
            start = end + 1;
        }
    });
}

// engine_search_text(value): the value as the search index holds it, each character mapped
// with the engine's upper-casing and then with its ASCII letters folded, as LIKE compares them.
void searchTextFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    if (argumentCount != 1 || sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const std::string_view value(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(arguments[0])));
    const auto* mapping = static_cast<const CaseMapping*>(sqlite3_user_data(context));
    thread_local std::string mapped;
    if (!mapping->applyUtf8(value, mapped))
        mapped.assign(value);
    // A byte below 0x80 is always a character of its own in UTF-8, never part of another one.
    for (char& c : mapped)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    sqlite3_result_text(context, mapped.data(), static_cast<int>(mapped.size()), SQLITE_TRANSIENT);
}

// engine_search_text(%1) written out in plain SQL, so that the index's triggers need nothing
// of the engine and another program writing rows keeps the index whole: upper() for the ASCII
// letters, and a replace() for each other character the mapping changes. SQLite's own upper()
// agrees with the engine's on ASCII and leaves every other letter alone, unless a program's SQLite
// has the ICU extension, which upper-cases more; writing the ASCII letters as replace() calls too
// would nest them deeper than SQLite's parser goes. Nothing when the mapping cannot be written
// this way.
std::optional<QString> searchTextExpression(const CaseMapping& mapping)
{
    constexpr std::size_t mostReplaced = 32;
    for (char16_t c = 1; c < 0x80; ++c) {
        const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        if (mapping.map(c) != upper)
            return std::nullopt;
    }
    std::vector<std::pair<char16_t, char16_t>> changes;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        const auto from = static_cast<char16_t>(c);
        if (!QChar::isSurrogate(c) && mapping.map(from) != from)
            changes.emplace_back(from, mapping.map(from));
    }
    if (changes.size() > mostReplaced)
        return std::nullopt;
    QString expression = QStringLiteral("upper(%1)");
    for (const auto& [from, to] : changes) {
        // What the engine's upper() already made of a character must be what the replace() makes.
        if (to < 0x80 || QChar::isSurrogate(to) || mapping.map(to) != to)
            return std::nullopt;
        expression = QStringLiteral("replace(") + expression + QStringLiteral(", '") + QChar(from)
            + QStringLiteral("', '") + QChar(to) + QStringLiteral("')");
    }
    return expression;
}

// Trigrams an index must hold for a value to be like `pattern`, enough to cover every run of three
// or more characters between its wildcards: every third one and the last. Overlapping ones tell
// next to nothing the others do not, and each costs the index a list of rows to read; the rows
// found are checked against the pattern anyway. ASCII letters are folded as LIKE folds them. An
// FTS5 query that wants them all, or nothing when the pattern has no such run.
QString trigramQuery(const QString& pattern)
{
    QStringList trigrams;
    const QList<uint> characters = pattern.toUcs4();
    const auto add = [&](qsizetype first) {
        QString trigram;
        for (qsizetype j = first; j < first + 3; ++j) {
            const uint c = characters[j] >= u'a' && characters[j] <= u'z' ? characters[j] - u'a' + u'A' : characters[j];
            trigram += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        }
        trigram = u'"' + trigram.replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (!trigrams.contains(trigram))
            trigrams << trigram;
    };
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= characters.size(); ++i) {
        if (i < characters.size() && characters[i] != u'%' && characters[i] != u'_')
            continue;
        for (qsizetype k = runStart; k + 3 <= i; k += 3)
            add(k);
        if (i - runStart > 3 && (i - runStart) % 3 != 0)
            add(i - 3);
        runStart = i + 1;
    }
    return trigrams.join(QStringLiteral(" AND "));
}

// The index of `columns` of `table`, named after what it holds, so that a change of the columns or
// of the upper-casing makes a new one. The digest reads the whole mapping, 128 KiB, a few tenths of
// a millisecond an index: each name is worked out once and kept, by an opening ahead on its thread
// or, for an open on this thread, on another while the file opens (workOutAhead), so that the open
// finds it ready.
class SearchIndexNames {
public:
    using Tables = std::vector<std::pair<QString, QStringList>>;

    static SearchIndexNames& kept()
    {
        static SearchIndexNames names;
        return names;
    }

    void workOutAhead(const Tables& tables, const CaseMapping& mapping)
    {
        const QMutexLocker locked(&lock_);
        Tables unknown;
        for (const auto& [table, columns] : tables)
            if (!names_.contains(keyOf(table, columns, mapping)))
                unknown.emplace_back(table, columns);
        if (unknown.empty())
            return;
        std::shared_future<std::vector<QString>> names;
        try {
            names = std::async(std::launch::async, &workOut, unknown, mappedTable(mapping)).share();
        } catch (const std::system_error&) {
            return; // no thread to be had: name() works them out when asked
        }
        for (std::size_t i = 0; i < unknown.size(); ++i)
            names_.insert(keyOf(unknown[i].first, unknown[i].second, mapping), { names, i });
    }

    QString name(const QString& table, const QStringList& columns, const CaseMapping& mapping)
    {
        Name name;
        {
            const QMutexLocker locked(&lock_);
            const QString key = keyOf(table, columns, mapping);
            if (const auto known = names_.constFind(key); known != names_.constEnd()) {
                name = *known;
            } else {
                // Worked out by the first to ask for it, outside the lock.
                name
                    = { std::async(std::launch::deferred, &workOut, Tables { { table, columns } }, mappedTable(mapping))
                              .share() };
                names_.insert(key, name);
            }
        }
        return name.names.get()[name.index];
    }

private:
    struct Name {
        std::shared_future<std::vector<QString>> names;
        std::size_t index = 0;
    };

    static QString keyOf(const QString& table, const QStringList& columns, const CaseMapping& mapping)
    {
        return table + u'\n' + columns.join(u',') + u'\n' + QString::number(mapping.identity());
    }

    // Copied, as the mapping need not outlive the thread that works out the names.
    static std::vector<char16_t> mappedTable(const CaseMapping& mapping)
    {
        std::vector<char16_t> mapped(0x10000);
        for (std::size_t c = 0; c < mapped.size(); ++c)
            mapped[c] = mapping.map(static_cast<char16_t>(c));
        return mapped;
    }

    static std::vector<QString> workOut(const Tables& tables, const std::vector<char16_t>& mapped)
    {
        std::vector<QString> names;
        for (const auto& [table, columns] : tables) {
            QCryptographicHash digest(QCryptographicHash::Sha1);
            digest.addData(columns.join(u',').toUtf8());
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(mapped.data()), qsizetype(mapped.size() * 2)));
            names.push_back(
                QStringLiteral("%1_search_%2").arg(table, QString::fromLatin1(digest.result().toHex().left(8))));
        }
        return names;
    }

    QMutex lock_;
    QHash<QString, Name> names_;
};

QString searchIndexName(const QString& table, const QStringList& columns, const CaseMapping& mapping)
{
    return SearchIndexNames::kept().name(table, columns, mapping);
}

// The searched columns of `definition`, table by table, in the order they are first named.
std::vector<std::pair<QString, QStringList>> searchedTables(const DefaultAlias& definition)
{
    std::vector<std::pair<QString, QStringList>> tables;
    for (const SearchedColumn& searched : definition.searchedColumns) {
        auto table = std::find_if(
            tables.begin(), tables.end(), [&](const auto& entry) { return entry.first == searched.table; });
        if (table == tables.end())
            tables.emplace_back(searched.table, QStringList { searched.column });
        else
            table->second << searched.column;
    }
    return tables;
}

// The table beside the index `index` that holds each row's search text, under the row's rowid:
// the texts of its columns in one, each after a NUL, which no stored text holds. One value a row
// is read at a fraction of the cost of several.
QString storedTextName(const QString& index)
{
    return index + QStringLiteral("_text");
}
const QString storedTextColumn = QStringLiteral("search_text");

// The search texts of `columns`, each the expression `searchText` of `row` + column, each after a
// NUL. A missing value adds nothing, so that it matches no pattern, as it does in SQL, and a row
// without any value has none.
QString joinedSearchText(const QStringList& columns, const QString& searchText, const QString& row)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << QStringLiteral("coalesce(char(0) || %1, '')").arg(searchText.arg(row + column));
    return QStringLiteral("nullif(%1, '')").arg(parts.join(QStringLiteral(" || ")));
}

sqlite3* nativeHandle(const QSqlDatabase& connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Whether the table `name` stands in the file now, made or dropped by another program as it may
// be: read by a statement, which brings the schema SQLite keeps in memory up to date first, as
// sqlite3_table_column_metadata() does not. Asked twice at every search, so the statement is kept
// prepared in `kept`: a QSqlQuery made anew each time cost a search that finds nothing a fifth of
// its time. Within a transaction that has read the file, the schema in memory is the file's: the
// transaction's first statement brought it up to date, and no other program can change it while
// the transaction holds its lock. The search's second question is answered from memory so.
bool tableInFile(const QSqlDatabase& connection, std::unique_ptr<KeptWithConnection>& kept, const QString& name)
{
    sqlite3* handle = nativeHandle(connection);
    if (!handle)
        return false;
    if (sqlite3_txn_state(handle, "main") != SQLITE_TXN_NONE)
        return sqlite3_table_column_metadata(
                   handle, "main", name.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
            == SQLITE_OK;
    sqlite::Statement lookup;
    return lookup.prepare(sqlite::statementsKept(handle, kept),
               QStringLiteral("select name from sqlite_master where type = 'table' and name = ?"), { name })
        == SQLITE_OK
        && !lookup.firstText().isEmpty();
}

// Gives the connection `handle` the engine's upper-casing with `mapping` and the search's
// functions built on it. Throws DatabaseError.
void installFunctions(sqlite3* handle, const CaseMapping& mapping)
{
    // Replaces SQLite's own upper(), which knows ASCII letters only.
    const int result = sqlite3_create_function_v2(handle, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        const_cast<CaseMapping*>(&mapping), &upperFunction, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    const int fused = sqlite3_create_function_v2(handle, "upper_like_any", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        const_cast<CaseMapping*>(&mapping), &upperLikeAnyFunction, nullptr, nullptr, nullptr);
    if (fused != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    // What the search index holds of a value; it fills a new index from the rows there are.
    const int indexed = sqlite3_create_function_v2(handle, "engine_search_text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        const_cast<CaseMapping*>(&mapping), &searchTextFunction, nullptr, nullptr, nullptr);
    if (indexed != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    const int stored = sqlite3_create_function_v2(handle, "engine_text_like_any", -1,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &textLikeAnyFunction, nullptr, nullptr, nullptr);
    if (stored != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
}

QString literal(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

class SqliteDriver : public DatabaseDriver {
public:
    QSqlDatabase open(const DatabaseAlias& alias, const QString& connectionName) const override
    {
        // QSQLITE would quietly create an empty file; a missing catalogue is an error instead.
        if (!QFileInfo(alias.path).isFile())
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": the file does not exist").arg(alias.path));
        QSqlDatabase connection = connect(alias, connectionName);
        // SQLite reads the file lazily; reading its schema now finds a damaged file at once.
        QSqlQuery probe(connection);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            const QString reason = errorText(probe.lastError());
            probe = QSqlQuery();
            connection.close();
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(alias.path, reason));
        }
        return connection;
    }

    void create(const DatabaseAlias& alias, const QStringList& schema) const override
    {
        if (!QDir().mkpath(QFileInfo(alias.path).absolutePath()))
            throw DatabaseError(QStringLiteral("Cannot create the folder of \"%1\"").arg(alias.path));
        // The database is built whole under a name of its own and only then given its name, so
        // that nobody ever opens a half-made one, a failure leaves nothing behind, and of several
        // programs creating it at once one puts its database in place and the others adopt it.
        const QString building = QStringLiteral("%1.new-%2-%3")
                                     .arg(alias.path)
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
        try {
            build(building, schema);
            if (!moveIntoPlace(building, alias.path))
                removeDatabaseFiles(building); // another program's database came first
        } catch (const DatabaseError& error) {
            removeDatabaseFiles(building);
            throw DatabaseError(QStringLiteral("Cannot create database \"%1\": %2").arg(alias.path, error.message()));
        }
    }

    void installUpperCase(QSqlDatabase& connection, const CaseMapping& mapping) const override
    {
        sqlite3* handle = nativeHandle(connection);
        if (!handle)
            throw DatabaseError(QStringLiteral("The SQLite connection has no native handle"));
        installFunctions(handle, mapping);
    }

    void prepareSearchIndexes(const DefaultAlias& definition, const CaseMapping& mapping) const override
    {
        SearchIndexNames::kept().workOutAhead(searchedTables(definition), mapping);
    }

    bool searchIndexesInPlace(
        QSqlDatabase& connection, const DefaultAlias& definition, const CaseMapping& mapping) const override
    {
        const QStringList existing = connection.tables();
        for (const auto& [table, columns] : searchedTables(definition)) {
            const QString index = searchIndexName(table, columns, mapping);
            if (existing.contains(table, Qt::CaseInsensitive)
                && !indexInPlace(connection, existing, index, indexTriggers(table, columns, index, mapping)))
                return false;
        }
        return true;
    }

    void createSearchIndexes(QSqlDatabase& connection, const DefaultAlias& definition, const CaseMapping& mapping,
        const Progress& progress) const override
    {
        const QStringList existing = connection.tables();
        for (const auto& [table, columns] : searchedTables(definition)) {
            const QString index = searchIndexName(table, columns, mapping);
            if (!existing.contains(table, Qt::CaseInsensitive))
                continue;
            const std::vector<IndexTrigger> triggers = indexTriggers(table, columns, index, mapping);
            if (indexInPlace(connection, existing, index, triggers))
                continue;
            if (!connection.transaction())
                return;
            if (!buildSearchIndex(connection, table, columns, index, triggers, progress) || !connection.commit()) {
                connection.rollback();
                return;
            }
        }
    }

    SearchCandidates upperCaseLikeCandidates(QSqlDatabase& connection, std::unique_ptr<KeptWithConnection>& kept,
        const QString& table, const QStringList& columns, const QString& pattern,
        const CaseMapping& mapping) const override
    {
        const QString query = trigramQuery(pattern);
        const QString index = searchIndexName(table, columns, mapping);
        const QString stored = storedTextName(index);
        if (!tableInFile(connection, kept, query.isEmpty() ? stored : index))
            return {};
        const QString rowKey = QStringLiteral("%1.rowid").arg(table);
        // Without three characters in a row there is no trigram to look up: the stored search text
        // of every row is read instead of the row itself, and no character is upper-cased again.
        SearchCandidates candidates;
        candidates.rowKey = rowKey;
        if (query.isEmpty()) {
            candidates.condition
                = QStringLiteral("%1.rowid in (select rowid from %2 where engine_text_like_any(?, %3))")
                      .arg(table, stored, storedTextColumn);
            candidates.values = { pattern };
            candidates.exact = true;
            candidates.readsEveryRow = true;
            // The stored texts, in rowid order too, lead the statement as the index does below: a
            // statement read in halves of its keys then reads half of them on each side.
            candidates.joinedTable = stored;
            candidates.joinedCondition = QStringLiteral("engine_text_like_any(?, %2.%3) and %1.rowid = %2.rowid")
                                             .arg(table, stored, storedTextColumn);
            candidates.joinedRowKey = QStringLiteral("%1.rowid").arg(stored);
            return candidates;
        }
        candidates.condition = QStringLiteral("%1.rowid in (select rowid from %2 where %2 match ?)").arg(table, index);
        candidates.values = { query };
        // The index gives its rows in rowid order: read beside the table, it leads the statement
        // and each row found is looked up once, with no list of them made first.
        candidates.joinedTable = index;
        candidates.joinedCondition = QStringLiteral("%2 match ? and %1.rowid = %2.rowid").arg(table, index);
        candidates.joinedRowKey = QStringLiteral("%1.rowid").arg(index);
        return candidates;
    }

    bool connectionLost(const QSqlDatabase& connection) const override
    {
        // A catalogue file deleted or replaced since it was opened (restored from a copy, say):
        // the connection still reads the old one, so the engine opens the file anew.
        sqlite3* handle = nativeHandle(connection);
        int moved = 0;
        return handle && sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
    }

    QString anyUpperCaseLike(const QStringList& columns, const CaseMapping& /*mapping*/) const override
    {
        return QStringLiteral("upper_like_any(?, %1)").arg(columns.join(QStringLiteral(", ")));
    }

    QString rowKey(const QString& table) const override { return table + QStringLiteral(".rowid"); }

    std::pair<QString, QVariantList> rowKeyAmong(const QString& table, const std::vector<qint64>& keys) const override
    {
        QStringList placeholders;
        QVariantList values;
        for (const qint64 key : keys) {
            placeholders << QStringLiteral("?");
            values << key;
        }
        return { QStringLiteral("%1.rowid in (%2)").arg(table, placeholders.join(u',')), values };
    }

    bool readWholeNumbers(QSqlDatabase& connection, const QString& statement, const QVariantList& values, int columns,
        const WholeNumberRow& row) const override
    {
        // QtSql turns every value of every row into a QVariant, at several times the cost of
        // SQLite's own stepping through the rows; a whole number read here costs next to nothing.
        sqlite3* handle = nativeHandle(connection);
        if (!handle)
            return false;
        sqlite::readWholeNumbers(handle, statement, values, columns, row);
        return true;
    }

    bool beginReadingAsOne(QSqlDatabase& connection, std::unique_ptr<KeptWithConnection>& kept) const override
    {
        sqlite3* handle = nativeHandle(connection);
        return handle && sqlite::beginReadingAsOne(handle, kept);
    }

    void endReadingAsOne(QSqlDatabase& connection, std::unique_ptr<KeptWithConnection>& kept) const override
    {
        if (sqlite3* handle = nativeHandle(connection))
            sqlite::endReadingAsOne(handle, kept);
    }

    bool readWholeNumbersInHalves(QSqlDatabase& connection, std::unique_ptr<KeptWithConnection>& kept,
        const CaseMapping* mapping, const QString& statement, const QVariantList& values, const QString& table,
        const QString& keyColumn, int columns, const Halving& halving, const WholeNumberRow& row) const override
    {
        sqlite3* handle = nativeHandle(connection);
        if (!handle || !mapping)
            return false;
        return sqlite::readWholeNumbersInHalves(
            handle, kept, [mapping](sqlite3* sideHandle) { installFunctions(sideHandle, *mapping); }, statement, values,
            table, keyColumn, columns, halving, row);
    }

    void beginWriting(QSqlDatabase& connection) const override
    {
        // "immediate" takes the write lock now rather than at the first write: two writers that
        // both read the highest id before either wrote would otherwise give two discs one id.
        // Another program's writer waits for QSQLITE's busy timeout of five seconds meanwhile.
        QSqlQuery begin(connection);
        if (!begin.exec(QStringLiteral("begin immediate")))
            throw DatabaseError(errorMessage(begin.lastError()));
    }

    bool hasUniqueIndex(QSqlDatabase& connection, const QString& table, const QString& column) const override
    {
        QSqlQuery indexes(connection);
        if (!indexes.exec(QStringLiteral("select name from pragma_index_list(%1) where \"unique\" = 1 and partial = 0")
                              .arg(literal(table))))
            throw DatabaseError(errorMessage(indexes.lastError()));
        while (indexes.next()) {
            QSqlQuery columns(connection);
            if (!columns.exec(
                    QStringLiteral("select name from pragma_index_info(%1)").arg(literal(indexes.value(0).toString()))))
                throw DatabaseError(errorMessage(columns.lastError()));
            QStringList names;
            while (columns.next())
                names << columns.value(0).toString();
            if (names.size() == 1 && names.first().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    QString errorMessage(const QSqlError& error) const override
    {
        const QString text = errorText(error);
        // SQLITE_BUSY: another program kept the catalogue locked for longer than the wait.
        return error.nativeErrorCode() == u"5" ? sqlite::busyMessage(text) : text;
    }

private:
    struct IndexTrigger {
        QString name;
        QString definition; // as SQLite keeps it, so that a trigger in place compares equal
    };

    // The triggers that change the index of `columns` of `table` in the same transaction as the
    // rows themselves, whichever program inserts, changes or removes them.
    static std::vector<IndexTrigger> indexTriggers(
        const QString& table, const QStringList& columns, const QString& index, const CaseMapping& mapping)
    {
        const QString searchText = searchTextExpression(mapping).value_or(QStringLiteral("engine_search_text(%1)"));
        const auto indexed = [&](const QString& row) {
            QStringList values;
            for (const QString& column : columns)
                values << searchText.arg(row + u'.' + column);
            return values.join(QStringLiteral(", "));
        };
        const QString names = columns.join(QStringLiteral(", "));
        const QString stored = storedTextName(index);
        const QString add = QStringLiteral("insert into %1 (rowid, %2) values (new.rowid, %3); "
                                           "insert into %4 (rowid, %5) values (new.rowid, %6);")
                                .arg(index, names, indexed(QStringLiteral("new")), stored, storedTextColumn,
                                    joinedSearchText(columns, searchText, QStringLiteral("new.")));
        const QString remove = QStringLiteral("insert into %1 (%1, rowid, %2) values ('delete', old.rowid, %3); "
                                              "delete from %4 where rowid = old.rowid;")
                                   .arg(index, names, indexed(QStringLiteral("old")), stored);
        // SQLite keeps a definition as written, but for its first two words in capitals.
        return {
            { index + QStringLiteral("_insert"),
                QStringLiteral("CREATE TRIGGER %1_insert after insert on %2 begin %3 end").arg(index, table, add) },
            { index + QStringLiteral("_update"),
                QStringLiteral("CREATE TRIGGER %1_update after update on %2 begin %3 %4 end")
                    .arg(index, table, remove, add) },
            { index + QStringLiteral("_delete"),
                QStringLiteral("CREATE TRIGGER %1_delete after delete on %2 begin %3 end").arg(index, table, remove) },
        };
    }

    // An index an earlier engine made had an insert trigger only, so rows others changed since may
    // be in it with their old text: it is not in place, and is made anew.
    static bool indexInPlace(QSqlDatabase& connection, const QStringList& existingTables, const QString& index,
        const std::vector<IndexTrigger>& triggers)
    {
        return existingTables.contains(index, Qt::CaseInsensitive) && existingTables.contains(storedTextName(index))
            && triggersInPlace(connection, triggers);
    }

    static bool triggersInPlace(QSqlDatabase& connection, const std::vector<IndexTrigger>& triggers)
    {
        QSqlQuery query(connection);
        query.prepare(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = ?"));
        for (const IndexTrigger& trigger : triggers) {
            query.addBindValue(trigger.name);
            if (!query.exec() || !query.next() || query.value(0).toString() != trigger.definition)
                return false;
        }
        return true;
    }

    // Makes the index of `columns` of `table` and fills it from the rows there are, a slice at a
    // time so that progress can be shown, inside the caller's transaction. False when the
    // database refuses.
    static bool buildSearchIndex(QSqlDatabase& connection, const QString& table, const QStringList& columns,
        const QString& index, const std::vector<IndexTrigger>& triggers, const Progress& progress)
    {
        QSqlQuery query(connection);
        // An index of other columns or of another upper-casing is of no use any more, nor one of
        // these whose triggers are not these. A virtual table is its own table in the schema; a
        // trigger belongs to the table it watches.
        if (!query.exec(QStringLiteral("select type, name from sqlite_master where name like '%1\\_search\\_%' "
                                       "escape '\\' and ((type = 'trigger' and tbl_name = '%1') or (type = 'table' "
                                       "and (sql like 'create virtual table%' or name like '%\\_text' escape '\\'))) "
                                       "order by type desc")
                            .arg(table)))
            return false;
        QStringList stale;
        while (query.next())
            stale << QStringLiteral("drop %1 %2").arg(query.value(0).toString(), query.value(1).toString());
        for (const QString& statement : stale)
            if (!query.exec(statement))
                return false;

        QStringList mapped;
        for (const QString& column : columns)
            mapped << QStringLiteral("engine_search_text(%1)").arg(column);
        const QString names = columns.join(QStringLiteral(", "));
        // Trigrams of every position, without their positions or the rows' texts: a row found is
        // checked against the search condition anyway, and the index stays smaller than the texts.
        if (!query.exec(QStringLiteral("create virtual table %1 using fts5(%2, tokenize = 'trigram case_sensitive 1', "
                                       "content = '', detail = none, columnsize = 0)")
                            .arg(index, names)))
            return false;
        // Leaves of a few hundred bytes instead of FTS5's 4 KB. Without positions a leaf lists
        // thousands of rows, and a word whose trigrams are each in many rows but together in few
        // (an install path's number) steps through every row of each leaf it lands on: an eighth
        // as much to step through for a few per cent more file. Eight of them fill a 4 KiB page.
        if (!query.exec(QStringLiteral("insert into %1 (%1, rank) values ('pgsz', %2)").arg(index).arg(leafBytes)))
            return false;
        if (!query.exec(QStringLiteral("create table %1 (%2)").arg(storedTextName(index), storedTextColumn)))
            return false;
        // Rows added, changed or removed later change the index in the same transaction.
        for (const IndexTrigger& trigger : triggers)
            if (!query.exec(trigger.definition))
                return false;
        if (!query.exec(QStringLiteral("select count(*), max(rowid) from %1").arg(table)) || !query.next())
            return false;
        const qint64 total = query.value(0).toLongLong();
        qint64 done = 0;
        if (progress)
            progress(0, total);
        QSqlQuery slice(connection);
        if (!slice.prepare(QStringLiteral("insert into %1 (rowid, %2) select rowid, %3 from %4 where rowid > ? "
                                          "order by rowid limit %5")
                               .arg(index, names, mapped.join(QStringLiteral(", ")), table)
                               .arg(sliceRows)))
            return false;
        QSqlQuery storedSlice(connection);
        if (!storedSlice.prepare(QStringLiteral("insert into %1 (rowid, %2) select rowid, %3 from %4 where rowid > ? "
                                                "order by rowid limit %5")
                                     .arg(storedTextName(index), storedTextColumn,
                                         joinedSearchText(columns, QStringLiteral("engine_search_text(%1)"), {}), table)
                                     .arg(sliceRows)))
            return false;
        QSqlQuery last(connection);
        if (!last.prepare(QStringLiteral("select max(rowid) from (select rowid from %1 where rowid > ? order by rowid "
                                         "limit %2)")
                              .arg(table)
                              .arg(sliceRows)))
            return false;
        qint64 after = std::numeric_limits<qint64>::min();
        while (done < total) {
            last.addBindValue(after);
            if (!last.exec() || !last.next() || last.value(0).isNull())
                break;
            slice.addBindValue(after);
            storedSlice.addBindValue(after);
            if (!slice.exec() || !storedSlice.exec())
                return false;
            after = last.value(0).toLongLong();
            done = std::min(total, done + slice.numRowsAffected());
            if (progress)
                progress(done, total);
        }
        // One segment instead of many answers each search with one look-up per trigram.
        return query.exec(QStringLiteral("insert into %1 (%1) values ('optimize')").arg(index));
    }

    static constexpr int sliceRows = 20'000;
    static constexpr int leafBytes = 480;

    static void build(const QString& fileName, const QStringList& schema)
    {
        const QString connectionName = QStringLiteral("platform-create-%1").arg(fileName);
        const struct Release {
            QString name;
            ~Release() { QSqlDatabase::removeDatabase(name); }
        } release { connectionName };
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(fileName);
        const auto fail = [&](const QSqlError& error) {
            QString reason = errorText(error);
            // SQLite's own text ("disk I/O error") does not say what the system refused.
            if (sqlite3* handle = nativeHandle(connection); handle && sqlite3_system_errno(handle) != 0)
                reason += QStringLiteral(" (%1)").arg(qt_error_string(sqlite3_system_errno(handle)));
            connection.rollback();
            connection.close();
            throw DatabaseError(reason);
        };
        if (!connection.open() || !connection.transaction())
            fail(connection.lastError());
        {
            QSqlQuery query(connection);
            for (const QString& statement : schema)
                if (!query.exec(statement))
                    fail(query.lastError());
        }
        // A full disc shows only here, when the pages are written.
        if (!connection.commit())
            fail(connection.lastError());
        connection.close();
    }

    // Gives the built file its name unless a file of that name exists by then; false then.
    static bool moveIntoPlace(const QString& from, const QString& to)
    {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(to);
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        int failure = errno;
        // A file system that cannot rename without replacing can still link without replacing.
        if (failure == EINVAL || failure == ENOSYS) {
            if (::link(source.constData(), target.constData()) == 0) {
                ::unlink(source.constData());
                return true;
            }
            failure = errno;
        }
        if (failure == EEXIST)
            return false;
        throw DatabaseError(qt_error_string(failure));
    }

    static void removeDatabaseFiles(const QString& fileName)
    {
        for (const QString& suffix :
            { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(fileName + suffix);
    }

    static QSqlDatabase connect(const DatabaseAlias& alias, const QString& connectionName)
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(alias.path);
        if (!connection.open()) {
            const QString reason = errorText(connection.lastError());
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(alias.path, reason));
        }
        return connection;
    }
};

} // namespace

const DatabaseDriver& sqliteDriver()
{
    static const SqliteDriver driver;
    return driver;
}

const DatabaseDriver& databaseDriver(const QString& name)
{
    if (name.isEmpty() || name.compare(u"SQLITE", Qt::CaseInsensitive) == 0)
        return sqliteDriver();
    if (name.compare(u"POSTGRESQL", Qt::CaseInsensitive) == 0)
        return postgresDriver();
    throw DatabaseError(QStringLiteral("Unknown database driver: %1").arg(name));
}

} // namespace platform
