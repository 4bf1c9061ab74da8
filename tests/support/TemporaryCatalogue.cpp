/*
 * Gives the catalogue program a world inside one temporary folder. The constructor points the
 * alias, data and drive-map environment variables into that folder, and the destructor unsets
 * them. All database work goes through withConnection, which opens a fresh named SQLite connection
 * for each call and removes it afterwards. As a result, rows and schemaVersion see whatever the
 * program has written to the file. fill and create write the alias file before they touch the
 * database.
 */
#include "support/TemporaryCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace testing {

namespace {

const QString connectionName = QStringLiteral("temporary-catalogue");

// The QSqlDatabase handle lives in the inner block so it is gone before removeDatabase runs; Qt
// warns when a connection is removed while a handle still refers to it. A failed open returns
// through QVERIFY before work is called.
template <typename Work> void withConnection(const QString& file, Work work)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        work(db);
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace

const CatalogueDiscs& sampleDiscs()
{
    static const CatalogueDiscs discs {
        { 1, QStringLiteral("Zintra 5/1999") },
        { 2, QStringLiteral("Łódzka płyta") },
        { 3, QStringLiteral("lublin") },
        { 4, QStringLiteral("Mazury") },
        { 5, QStringLiteral("Pusta płyta") },
    };
    return discs;
}

const QList<CatalogueProgram>& samplePrograms()
{
    static const QList<CatalogueProgram> programs {
        { 1, QStringLiteral("Szachy"), QStringLiteral("Gra logiczna"), QStringLiteral("GRY\\SZACHY\\SETUP.EXE"),
            QStringLiteral(".") },
        { 1, QStringLiteral("Edytor"), QStringLiteral("źródło tekstu"), QStringLiteral("EDYTOR\\SETUP.EXE"),
            QStringLiteral("Windows 95") },
        { 2, QStringLiteral("AXB Commander"), QStringLiteral("."), QStringLiteral("AXB\\AXB.EXE"),
            QStringLiteral(".") },
        { 3, QStringLiteral("Cytat"), QStringLiteral("Program \"w cudzysłowie\""), QStringLiteral("CYTAT\\C.EXE"),
            QStringLiteral("100% RAM") },
        { 4, QStringLiteral("Znaleziono skarb"), QStringLiteral("Przygodówka"), QStringLiteral("SKARB\\S.EXE"),
            QStringLiteral(".") },
    };
    return programs;
}

void insertCatalogueRows(QSqlDatabase& db, const CatalogueDiscs& discs, const QList<CatalogueProgram>& programs)
{
    // Nothing is committed unless every insert succeeds, because a failing exec returns before
    // commit.
    QVERIFY(db.transaction());
    QSqlQuery query(db);
    for (const auto& [id, name] : discs) {
        // The insert names no columns, so the values fill t_plyty's three columns in their
        // declared order: id, name, serial.
        query.prepare(QStringLiteral("insert into t_plyty values (?, ?, ?)"));
        query.addBindValue(id);
        query.addBindValue(name);
        // Prefixes seven zeros and keeps the last eight characters. For example, id 3 gives
        // "00000003", and id 12 gives "000000012" and then "00000012"; an id longer than eight
        // digits loses its leading digits.
        query.addBindValue(QStringLiteral("0000000%1").arg(id).right(8));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    for (const CatalogueProgram& program : programs) {
        query.prepare(QStringLiteral("insert into t_programy values (?, ?, ?, ?, ?)"));
        query.addBindValue(program.disc);
        query.addBindValue(program.name);
        query.addBindValue(program.description);
        query.addBindValue(program.installPath);
        query.addBindValue(program.requirements);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    QVERIFY(db.commit());
}

TemporaryCatalogue::TemporaryCatalogue(DataFolder dataFolder)
    : dataFolder_(dataFolder)
{
    // Only paths are exported here; the alias and drive-map files do not exist until pointAliasAt
    // or mapDrives writes them.
    qputenv("PLATFORM_DB_ALIASES", path(QStringLiteral("aliases.conf")).toLocal8Bit());
    // With Kept, the existing XDG_DATA_HOME stays untouched both here and in the destructor.
    if (dataFolder_ == DataFolder::Own)
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
    qputenv("PLATFORM_DRIVE_MAP", path(QStringLiteral("drives.map")).toLocal8Bit());
}

TemporaryCatalogue::~TemporaryCatalogue()
{
    qunsetenv("PLATFORM_DB_ALIASES");
    if (dataFolder_ == DataFolder::Own)
        qunsetenv("XDG_DATA_HOME");
    qunsetenv("PLATFORM_DRIVE_MAP");
}

void TemporaryCatalogue::fill(
    const QStringList& schema, const CatalogueDiscs& discs, const QList<CatalogueProgram>& programs)
{
    // The alias is written first. Then the schema statements run in order and the rows are
    // inserted, all through the same connection.
    pointAliasAt(databasePath());
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        for (const QString& statement : schema)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        insertCatalogueRows(db, discs, programs);
    });
}

int TemporaryCatalogue::schemaVersion()
{
    int version = -1;
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // SQLite raises schema_version with each schema change, so a test can compare it before
        // and after the program runs. If the query fails, the QVERIFY leaves the lambda and
        // version stays -1.
        QVERIFY(query.exec(QStringLiteral("pragma schema_version")) && query.next());
        version = query.value(0).toInt();
    });
    return version;
}

void TemporaryCatalogue::pointAliasAt(const QString& file)
{
    // The whole alias file is rewritten, replacing anything in it, as one INI group that holds the
    // driver and the path.
    put(QStringLiteral("aliases.conf"), QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n").arg(file).toUtf8());
}

void TemporaryCatalogue::create(const QStringList& schema)
{
    // Unlike fill, each statement opens its own connection through execute.
    pointAliasAt(databasePath());
    for (const QString& statement : schema)
        execute(statement);
}

void TemporaryCatalogue::execute(const QString& statement, const QVariantList& values)
{
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
        // Values bind by position: the first value to the first "?", and so on.
        for (const QVariant& value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    });
}

QStringList TemporaryCatalogue::rows(const QString& select)
{
    QStringList result;
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        QVERIFY2(query.exec(select), qPrintable(query.lastError().text()));
        while (query.next()) {
            QStringList values;
            // Every column of the row is converted with toString, so a NULL becomes an empty text;
            // a row of 1 and "Szachy" gives "1|Szachy".
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            result << values.join(u'|');
        }
    });
    return result;
}

void TemporaryCatalogue::mapDrives(QString text)
{
    // Every "@" becomes the temporary folder's path; for example, with the folder /tmp/x,
    // "@/disc1" becomes "/tmp/x/disc1".
    put(QStringLiteral("drives.map"), text.replace(u'@', dir.path()).toUtf8());
}

QString TemporaryCatalogue::put(const QString& relative, const QByteArray& bytes)
{
    const QString target = path(relative);
    // Missing parent folders are made first, so paths such as "data/sub/file" work. A failed open
    // or a short write returns an empty string.
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return target;
}

} // namespace testing
