// Whole numbers read straight through SQLite's own interface, for the SQLite driver alone: one
// statement's rows on its connection, or the rows of a statement ordered by a table's keys in two
// halves side by side, the second on a connection of its own on another thread.
#pragma once

#include "platform/database/DatabaseDriver.h"

#include <functional>
#include <memory>
#include <sqlite3.h>

namespace platform::sqlite {

// The text for SQLite's "database is locked", which does not say why.
QString busyMessage(const QString& engineText);

// Runs `statement` with `values` on `handle` and hands the first `columns` whole numbers of each
// row to `row`. Throws DatabaseError, and what `row` throws.
void readWholeNumbers(
    sqlite3* handle, const QString& statement, const QVariantList& values, int columns, const WholeNumberRow& row);

// Gives a new connection the functions its statements call.
using InstallFunctions = std::function<void(sqlite3*)>;

// Reads the rows of `statement`, ordered by `keyColumn`, which holds the rowid of `table`: the
// keys below the middle one on `handle`, the rest at the same time on a read-only connection to
// the same file, made once and kept in `kept` with the statements these reads prepare. Both read
// one state of the file: `handle` holds its read lock until both halves are read, so no writer can
// commit in between. False, with
// nothing read, where that cannot be had or the table is too small to gain: in a transaction of
// `handle`'s own, whose changes a second connection would not see, and with a write-ahead log,
// whose readers do not hold writers back.
bool readWholeNumbersInHalves(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept,
    const InstallFunctions& installFunctions, const QString& statement, const QVariantList& values,
    const QString& table, const QString& keyColumn, int columns, const WholeNumberRow& row);

} // namespace platform::sqlite
