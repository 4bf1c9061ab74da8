// A catalogue for benchmarks that write: a new, empty one for each run, in a new SQLite file or
// on a PostgreSQL server the benchmark starts, as the tests do; found through the alias
// "Zintra Search" of an alias file of its own.
#pragma once

#include "platform/database/Database.h"
#include "support/PostgresServer.h"
#include "ztr_search/catalogue/CatalogueSchema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <utility>

class RenewedCatalogue {
public:
    RenewedCatalogue()
    {
        qputenv("PLATFORM_DB_ALIASES", dir.filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }

    // A new, empty catalogue for each run: on the server, or in a new SQLite file.
    bool renew(bool onServer)
    {
        QFile aliases(dir.filePath(QStringLiteral("aliases.conf")));
        aliases.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!onServer) {
            aliases.write(QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n")
                              .arg(dir.filePath(QStringLiteral("catalogue%1.sqlite").arg(++runs)))
                              .toUtf8());
            aliases.close();
            // The engine makes the tables of a default catalogue only; this one is made here.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(dir.filePath(QStringLiteral("catalogue%1.sqlite").arg(runs)));
            db.open();
            for (const QString& statement : catalogueSchema())
                QSqlQuery(db).exec(statement);
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("maker"));
            return true;
        }
        if (!server.running() && !server.start())
            return false;
        const QString name = QStringLiteral("katalog%1").arg(++runs);
        server.createDatabase(name);
        aliases.write(server.aliasEntry(QStringLiteral("Zintra Search"), name).toUtf8());
        return true;
    }

    QString problem() const { return server.reason(); }
    void shutDown() { server.stop(); }

    // Distinct disc ids and programs in the catalogue now.
    std::pair<int, int> counts()
    {
        platform::Database database;
        database.setAliasName(QStringLiteral("Zintra Search"));
        platform::Query query(&database);
        query.addSql(QStringLiteral("select (select count(distinct id_plyty) from t_plyty), (select count(*) from "
                                    "t_programy p join t_plyty d on d.id_plyty = p.id_plyty)"));
        query.open();
        return { query.field(0).asInteger(), query.field(1).asInteger() };
    }

private:
    QTemporaryDir dir;
    testing::PostgresServer server;
    int runs = 0;
};
