// Whole numbers read straight through SQLite's own interface, for the SQLite driver alone: one
// statement's rows on its connection, or the rows of a statement ordered by a table's keys with
// the upper half of them read at the same time on a connection of its own on another thread.
#pragma once

#include "platform/database/DatabaseDriver.h"
#include "platform/database/SqliteSideReader.h"
#include "platform/database/SqliteStatements.h"

#include <functional>
#include <memory>
#include <sqlite3.h>

namespace platform::sqlite {

// Runs `statement` with `values` on `handle` and hands the first `columns` whole numbers of each
// row to `row`. Throws DatabaseError, and what `row` throws.
void readWholeNumbers(
    sqlite3* handle, const QString& statement, const QVariantList& values, int columns, const WholeNumberRow& row);

// The statements kept prepared with `handle`'s connection in `kept`, made there when first needed.
PreparedStatements& statementsKept(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept);

// A read transaction on `handle` from beginReadingAsOne() to endReadingAsOne(), unless one is open
// already: true when it began. The reads below read within it.
bool beginReadingAsOne(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept);
void endReadingAsOne(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept);

// Reads the rows of `statement`, ordered by `keyColumn`, lowest first, which holds the rowid of
// `table`, on `handle`. Once they show themselves many, or at once as `halving` asks, the keys
// still to come are halved, and the upper half is read at the same time on a read-only connection
// to the same file, made once and kept in `kept` with the statements these reads prepare. Both
// read one state of the file: `handle` holds its read lock until both halves are read, so no
// writer can commit in between, and the halves are not taken with a write-ahead log, whose readers
// do not hold writers back. False, with nothing read, in a transaction of `handle`'s own other
// than reading as one, whose changes another connection would not see. Throws DatabaseError, and
// what `row` throws.
bool readWholeNumbersInHalves(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept,
    const InstallFunctions& installFunctions, const QString& statement, const QVariantList& values,
    const QString& table, const QString& keyColumn, int columns, const Halving& halving, const WholeNumberRow& row);

} // namespace platform::sqlite
