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

TemporaryCatalogue::TemporaryCatalogue()
{
    qputenv("PLATFORM_DB_ALIASES", path(QStringLiteral("aliases.conf")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
    qputenv("PLATFORM_DRIVE_MAP", path(QStringLiteral("drives.map")).toLocal8Bit());
}

TemporaryCatalogue::~TemporaryCatalogue()
{
    qunsetenv("PLATFORM_DB_ALIASES");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("PLATFORM_DRIVE_MAP");
}

void TemporaryCatalogue::pointAliasAt(const QString& file)
{
    put(QStringLiteral("aliases.conf"), QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n").arg(file).toUtf8());
}

void TemporaryCatalogue::create(const QStringList& schema)
{
    pointAliasAt(databasePath());
    for (const QString& statement : schema)
        execute(statement);
}

void TemporaryCatalogue::execute(const QString& statement, const QVariantList& values)
{
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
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
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            result << values.join(u'|');
        }
    });
    return result;
}

void TemporaryCatalogue::mapDrives(QString text)
{
    put(QStringLiteral("drives.map"), text.replace(u'@', dir.path()).toUtf8());
}

QString TemporaryCatalogue::put(const QString& relative, const QByteArray& bytes)
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return target;
}

} // namespace testing
