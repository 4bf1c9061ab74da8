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
#include <utility>

class QSqlDatabase;

namespace testing {

// A row of t_programy: the id of its disc and its four texts.
struct CatalogueProgram {
    int disc;
    QString name, description, installPath, requirements;
};
// Rows of t_plyty as id and name; each disc's serial is its id in eight digits.
using CatalogueDiscs = QList<std::pair<int, QString>>;

// The sample discs of the search and server tests: a disc without programs, Polish letters in
// lower and upper case, a quote, a "%" and "." for an empty text.
const CatalogueDiscs& sampleDiscs();
const QList<CatalogueProgram>& samplePrograms();

// Inserts the rows through a connection of any driver, in one transaction.
void insertCatalogueRows(QSqlDatabase& db, const CatalogueDiscs& discs, const QList<CatalogueProgram>& programs);

class TemporaryCatalogue {
public:
    // The program's data folder (XDG_DATA_HOME), where it makes a catalogue the alias file does
    // not name, is the catalogue's own unless a test's desktop has its own data folder already.
    enum class DataFolder { Own, Kept };

    explicit TemporaryCatalogue(DataFolder dataFolder = DataFolder::Own);
    ~TemporaryCatalogue();

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString databasePath() const { return path(QStringLiteral("catalogue.sqlite")); }

    // The alias "Zintra Search" names the SQLite file `file`.
    void pointAliasAt(const QString& file);
    // Creates the catalogue at databasePath() with `schema` and names it in the alias.
    void create(const QStringList& schema);
    // Creates the catalogue at databasePath() with `schema` and these rows, and names it in the
    // alias.
    void fill(const QStringList& schema, const CatalogueDiscs& discs, const QList<CatalogueProgram>& programs);
    // Counts every change of the catalogue's tables, indexes and triggers.
    int schemaVersion();
    // Runs statements on the catalogue, each with the values bound to its "?"s in turn.
    void execute(const QString& statement, const QVariantList& values = {});
    // The rows of a select, each as its values joined with "|".
    QStringList rows(const QString& select);

    // Writes the drive map; "@" in the text stands for this computer's folder.
    void mapDrives(QString text);
    // Writes a file under the folder; returns its full path, or nothing when it could not.
    QString put(const QString& relative, const QByteArray& bytes);

    QTemporaryDir dir;

private:
    DataFolder dataFolder_;
};

} // namespace testing
