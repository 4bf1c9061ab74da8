#include "platform/database/OpenedAhead.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>
#include <future>
#include <map>
#include <system_error>

namespace platform {

namespace {

struct Opening {
    DatabaseAlias alias;
    const CaseMapping* upperCase;
    std::future<OpenedConnection> connection;
};

// Started and taken on the application's thread only; the threads that open never touch it.
std::map<QString, Opening>& openings()
{
    static std::map<QString, Opening> started;
    return started;
}

QString keyOf(const QString& aliasName)
{
    return aliasName.toCaseFolded();
}

bool sameDatabase(const DatabaseAlias& one, const DatabaseAlias& other)
{
    return one.driver.compare(other.driver, Qt::CaseInsensitive) == 0 && one.path == other.path
        && one.host == other.host && one.port == other.port && one.database == other.database && one.user == other.user;
}

// Waits for an opening nobody will take and lets its connection go.
void discard(Opening& opening)
{
    QString name;
    try {
        name = opening.connection.get().connection.connectionName();
    } catch (...) {
        return; // what failed left nothing behind
    }
    QSqlDatabase::removeDatabase(name);
}

// Openings the program never took, at the application's end, while QtSql is still there.
void discardUntaken()
{
    for (auto& [name, opening] : openings())
        discard(opening);
    openings().clear();
}

} // namespace

void startOpeningAhead(const QString& aliasName, const DatabaseAlias& alias, const CaseMapping* upperCase, Opener open)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || openings().contains(keyOf(aliasName)))
        return;
    static int started = 0;
    const QString connectionName = QStringLiteral("platform-opened-ahead-%1").arg(++started);
    QThread* applicationThread = application->thread();
    std::future<OpenedConnection> connection;
    try {
        connection = std::async(std::launch::async, [open = std::move(open), connectionName, applicationThread] {
            try {
                OpenedConnection opened = open(connectionName);
                // QtSql serves a connection only on the thread its driver object belongs to.
                opened.connection.driver()->moveToThread(applicationThread);
                return opened;
            } catch (...) {
                QSqlDatabase::removeDatabase(connectionName);
                throw;
            }
        });
    } catch (const std::system_error&) {
        return; // no thread to be had: the database is opened when asked for
    }
    if (openings().empty())
        qAddPostRoutine(discardUntaken);
    openings().emplace(keyOf(aliasName), Opening { alias, upperCase, std::move(connection) });
}

std::optional<OpenedConnection> takeOpenedAhead(
    const QString& aliasName, const DatabaseAlias& alias, const CaseMapping* upperCase)
{
    const auto found = openings().find(keyOf(aliasName));
    if (found == openings().end())
        return std::nullopt;
    Opening opening = std::move(found->second);
    openings().erase(found);
    if (openings().empty())
        qRemovePostRoutine(discardUntaken);
    if (!sameDatabase(opening.alias, alias) || opening.upperCase != upperCase) {
        discard(opening);
        return std::nullopt;
    }
    return opening.connection.get();
}

} // namespace platform
