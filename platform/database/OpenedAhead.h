// Connections opened on a thread of their own while the program does something else, such as
// building its first window, so that the first open of a database finds its connection made and
// readied.
#pragma once

#include "platform/database/DatabaseAliases.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

class CaseMapping;

// A connection with what readying it found out.
struct OpenedConnection {
    QSqlDatabase connection;
    QStringList notUnique; // unique columns without a unique index, as "table.column"
    bool searchIndexesInPlace = false;
};

// Opens a connection named `connectionName`; throws DatabaseError.
using Opener = std::function<OpenedConnection(const QString& connectionName)>;

// Starts `open` on a thread of its own for the database of `alias`, which the program knows as
// `aliasName` and upper-cases with `upperCase`; the connection then belongs to the application's
// thread. Needs the application object. A second start for the same name before the first is
// taken does nothing.
void startOpeningAhead(const QString& aliasName, const DatabaseAlias& alias, const CaseMapping* upperCase, Opener open);

// The connection opened ahead for `aliasName`, once it is ready, when it was opened for `alias`
// and `upperCase`; nothing when none was started, or either has changed since. Throws the
// DatabaseError its opening met. Each opening is taken once.
std::optional<OpenedConnection> takeOpenedAhead(
    const QString& aliasName, const DatabaseAlias& alias, const CaseMapping* upperCase);

} // namespace platform
