// A computer of temporary folders for the catalogue program: its own alias file, data folder and
// drive map, so that each test starts from nothing and leaves nothing behind. Drive letters' discs
// are folders (or images) under it; the catalogue is a real SQLite file that the test can read
// and change behind the program's back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace testing {

class TemporaryCatalogue {
public:
    TemporaryCatalogue();
    ~TemporaryCatalogue();

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString databasePath() const { return path(QStringLiteral("catalogue.sqlite")); }

    // The alias "Zintra Search" names the SQLite file `file`.
    void pointAliasAt(const QString& file);
    // Creates the catalogue at databasePath() with `schema` and names it in the alias.
    void create(const QStringList& schema);
    // Runs statements on the catalogue, each with the values bound to its "?"s in turn.
    void execute(const QString& statement, const QVariantList& values = {});
    // The rows of a select, each as its values joined with "|".
    QStringList rows(const QString& select);

    // Writes the drive map; "@" in the text stands for this computer's folder.
    void mapDrives(QString text);
    // Writes a file under the folder; returns its full path, or nothing when it could not.
    QString put(const QString& relative, const QByteArray& bytes);

    QTemporaryDir dir;
};

} // namespace testing
