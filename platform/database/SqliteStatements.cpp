/*
 * Prepares and runs statements for the SQLite driver, either freshly on a bare handle or borrowed
 * from a connection's PreparedStatements pool, and binds their values. A Statement prepared
 * through the pool takes the matching statement out while it runs, and its destructor resets it
 * and gives it back. A Statement prepared on a bare handle is finalized instead. The pool holds at
 * most mostKept statements and drops the one given back longest ago.
 */
#include "platform/database/SqliteStatements.h"

#include <algorithm>

namespace platform::sqlite {

QString busyMessage(const QString& engineText)
{
    return QStringLiteral("The database is busy: another program is writing to it. Try again in a moment (%1)")
        .arg(engineText);
}

QString failureText(sqlite3* handle)
{
    const QString reason = QString::fromUtf8(sqlite3_errmsg(handle));
    // The mask keeps SQLite's primary code, so extended busy codes get the busy wording too.
    return (sqlite3_errcode(handle) & 0xFF) == SQLITE_BUSY ? busyMessage(reason) : reason;
}

int PreparedStatements::take(const QByteArray& text, sqlite3_stmt*& statement)
{
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const auto& kept) { return kept.first == text; });
    if (found != kept_.end()) {
        statement = found->second;
        // Taking it out means a second Statement of the same text prepares its own rather than
        // sharing one mid-step.
        kept_.erase(found);
        return SQLITE_OK;
    }
    return sqlite3_prepare_v3(
        handle_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
}

void PreparedStatements::giveBack(const QByteArray& text, sqlite3_stmt* statement)
{
    // Reset and unbound, so the next taker starts at the first row with none of this run's values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    kept_.emplace_back(text, statement);
    // A ninth statement given back pushes out the front one, leaving eight.
    if (kept_.size() > mostKept) {
        sqlite3_finalize(kept_.front().second);
        kept_.erase(kept_.begin());
    }
}

void PreparedStatements::finalizeAll()
{
    for (const auto& kept : kept_)
        sqlite3_finalize(kept.second);
    kept_.clear();
}

Statement::~Statement()
{
    if (kept_ && prepared_)
        kept_->giveBack(text_, prepared_);
    else
        sqlite3_finalize(prepared_);
}

int Statement::prepare(sqlite3* handle, const QString& text, const QVariantList& values)
{
    text_ = text.toUtf8();
    if (const int prepared = sqlite3_prepare_v2(handle, text_.constData(), int(text_.size()), &prepared_, nullptr);
        prepared != SQLITE_OK)
        return prepared;
    return bind(values);
}

int Statement::prepare(PreparedStatements& kept, const QString& text, const QVariantList& values)
{
    text_ = text.toUtf8();
    if (const int prepared = kept.take(text_, prepared_); prepared != SQLITE_OK)
        return prepared;
    // Set only once a statement was taken, so the destructor gives back nothing it did not take.
    kept_ = &kept;
    return bind(values);
}

int Statement::columnNamed(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    for (int column = 0; column < sqlite3_column_count(prepared_); ++column)
        if (qstricmp(sqlite3_column_name(prepared_, column), wanted.constData()) == 0)
            return column;
    return -1;
}

QByteArray Statement::firstText()
{
    if (sqlite3_step(prepared_) != SQLITE_ROW)
        return {};
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(prepared_, 0)));
}

int Statement::bind(const QVariantList& values)
{
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& value = values.at(i);
        int bound = SQLITE_OK;
        if (value.isNull()) {
            bound = sqlite3_bind_null(prepared_, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            // Only these types bind as integers; a double such as 1.5 goes on to bind as the text
            // "1.5".
            bound = sqlite3_bind_int64(prepared_, i + 1, value.toLongLong());
        } else {
            const QString string = value.toString();
            // SQLITE_TRANSIENT makes SQLite copy the text, since `string` goes at the end of this
            // step; the length is in bytes, two per UTF-16 unit.
            bound = sqlite3_bind_text16(prepared_, i + 1, string.utf16(), int(string.size() * 2), SQLITE_TRANSIENT);
        }
        if (bound != SQLITE_OK)
            return bound;
    }
    return SQLITE_OK;
}

} // namespace platform::sqlite
