/*
 * Reads the discs and programs of an old catalogue's two Paradox tables into an OldCatalogue, then
 * writes them into a catalogue database in one transaction. readOldCatalogue finds each table by
 * name, resolves the needed fields to positions once, and turns each record into a disc or a
 * program. Bad or repeated disc ids are rejected here, before anything is written.
 * CatalogueImport::write then checks, inside its transaction, that none of those ids is in the
 * catalogue yet. It appends every disc and then every program, reports progress through the
 * optional callback, and commits last.
 */
#include "ztr_search/catalogue/CatalogueImport.h"

#include "platform/Errors.h"
#include "platform/database/Database.h"
#include "platform/database/ParadoxTable.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <cmath>

using platform::DatabaseError;

namespace {

// The largest disc id accepted by discId. Any id above it, or below 1, makes the read fail.
constexpr int largestDiscId = 65535;

// Returns the path of the first listed file in `folder` whose name equals `name` ignoring case.
// Throws DatabaseError when the folder is missing or no file matches.
QString tableFile(const QString& folder, const QString& name)
{
    // Tables copied from Windows often come with upper-case names.
    const QDir dir(folder);
    if (!dir.exists())
        throw DatabaseError(QStringLiteral("Nie ma folderu %1").arg(QDir::toNativeSeparators(folder)));
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    throw DatabaseError(QStringLiteral("W folderze %1 nie ma tabeli %2").arg(QDir::toNativeSeparators(folder), name));
}

// Looks up each of `names` in order, so indexes[i] is the field for names[i], and the callers read
// records by these positions. The first missing field throws, naming the table's file.
std::vector<int> fieldIndexes(const platform::ParadoxTable& table, const QStringList& names)
{
    std::vector<int> indexes;
    for (const QString& name : names) {
        const int index = table.fieldIndex(name);
        if (index < 0)
            throw DatabaseError(QStringLiteral("Tabela %1 nie ma pola %2").arg(table.fileName(), name));
        indexes.push_back(index);
    }
    return indexes;
}

QString text(const QVariant& value)
{
    const QString found = value.toString();
    // A null value converts to an empty string as well, so a missing text is stored as "." just
    // like an empty one.
    return found.isEmpty() ? QStringLiteral(".") : found;
}

int discId(const QVariant& value, const platform::ParadoxTable& table, int record)
{
    bool whole = false;
    qlonglong id = 0;
    // A Double is taken only when it has no fractional part and its size is below 1e9, so the cast
    // cannot overflow. For example, 12.0 gives 12, while 12.5, NaN and infinities fail.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        whole = std::floor(number) == number && std::abs(number) < 1e9;
        id = static_cast<qlonglong>(number);
    } else if (!value.isNull()) {
        id = value.toLongLong(&whole);
    }
    // The error counts records from 1, so the table's first record is reported as record 1.
    if (!whole || id < 1 || id > largestDiscId)
        throw DatabaseError(QStringLiteral("Rekord %1 tabeli %2: numer płyty „%3” nie jest liczbą całkowitą od 1 do %4")
                                .arg(record + 1)
                                .arg(table.fileName(), value.toString())
                                .arg(largestDiscId));
    return static_cast<int>(id);
}

// Sorts its own copy of the ids and joins at most the ten lowest with commas. When there are more,
// it adds "…"; twelve ids show ten numbers, then the ellipsis.
QString someIds(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList shown;
    for (qsizetype i = 0; i < ids.size() && i < 10; ++i)
        shown << QString::number(ids.at(i));
    if (ids.size() > 10)
        shown << QStringLiteral("…");
    return shown.join(QStringLiteral(", "));
}

} // namespace

OldCatalogue readOldCatalogue(const QString& folder)
{
    OldCatalogue old;
    const platform::ParadoxTable discs(tableFile(folder, QStringLiteral("t_plyty.db")));
    const std::vector<int> discFields = fieldIndexes(
        discs, { QStringLiteral("id_plyty"), QStringLiteral("nazwa_plyty"), QStringLiteral("numer_seryjny") });
    // `seen` holds every id met so far, and `twice` gets one entry per repeat, so an id on three
    // records is listed twice.
    QSet<int> seen;
    QList<int> twice;
    for (int record = 0; record < discs.recordCount(); ++record) {
        const QVariantList values = discs.record(record);
        const int id = discId(values.at(discFields[0]), discs, record);
        if (seen.contains(id))
            twice << id;
        seen.insert(id);
        old.discs.push_back({ id, text(values.at(discFields[1])), text(values.at(discFields[2])) });
    }
    // Two writers of the old engine could give two discs one id; which programs are whose is lost.
    if (!twice.isEmpty())
        throw DatabaseError(
            QStringLiteral("Tabela %1 daje te same numery kilku płytom: %2").arg(discs.fileName(), someIds(twice)));

    // The programs' table is opened only after every disc has been read and found free of repeated
    // ids.
    const platform::ParadoxTable programs(tableFile(folder, QStringLiteral("t_programy.db")));
    const std::vector<int> programFields = fieldIndexes(programs,
        { QStringLiteral("id_plyty"), QStringLiteral("nazwa_programu"), QStringLiteral("opis_programu"),
            QStringLiteral("instalacja"), QStringLiteral("wymagania") });
    // One entry per record, so the vector never grows while the programs are read.
    old.programs.reserve(static_cast<std::size_t>(programs.recordCount()));
    for (int record = 0; record < programs.recordCount(); ++record) {
        const QVariantList values = programs.record(record);
        old.programs.push_back({ discId(values.at(programFields[0]), programs, record),
            text(values.at(programFields[1])), text(values.at(programFields[2])), text(values.at(programFields[3])),
            text(values.at(programFields[4])) });
    }
    return old;
}

// Reads every id of the catalogue's discs and programs through one union query, then gathers the
// ids of `old`, from discs and programs alike. It returns those found in both sets, in no set
// order.
QList<int> CatalogueImport::idsAlreadyInCatalogue(const OldCatalogue& old, platform::Database& database)
{
    platform::Query existing(&database);
    existing.addSql(QStringLiteral("select id_plyty from t_plyty union select id_plyty from t_programy"));
    existing.open();
    QSet<int> present;
    for (; !existing.eof(); existing.next())
        present.insert(existing.field(0).asInteger());
    existing.close();
    QSet<int> imported;
    for (const ImportedDisc& disc : old.discs)
        imported.insert(disc.id);
    for (const ImportedProgram& program : old.programs)
        imported.insert(program.disc);
    QList<int> clashing;
    for (const int id : std::as_const(imported))
        if (present.contains(id))
            clashing << id;
    return clashing;
}

void CatalogueImport::write(const OldCatalogue& old, platform::Database& database)
{
    // A writer's transaction, as the program's add windows take: they wait for each other.
    platform::Transaction transaction(database);
    // Checked inside the transaction, where no other writer can add a disc meanwhile.
    const QList<int> clashing = idsAlreadyInCatalogue(old, database);
    if (!clashing.isEmpty())
        throw DatabaseError(QStringLiteral("Katalog ma już płyty o numerach: %1").arg(someIds(clashing)));

    // `step` is called once per row written, so the total is discs plus programs; 300 discs and
    // 1000 programs give 1300.
    const qint64 total = static_cast<qint64>(old.discs.size() + old.programs.size());
    qint64 done = 0;
    // Reports every 256th row and the last one, so with a total of 1300 the callback fires at 256,
    // 512, 768, 1024, 1280 and 1300.
    const auto step = [&] {
        ++done;
        if (progress && (done % 256 == 0 || done == total))
            progress(done, total);
    };
    // The first report, 0 of total, comes before any row is written. With no callback set, nothing
    // is reported at all.
    if (progress)
        progress(0, total);
    platform::Table discs(&database);
    discs.setTableName(QStringLiteral("t_plyty.db"));
    discs.open();
    // Every disc is posted before the first program, each row on its own.
    for (const ImportedDisc& disc : old.discs) {
        discs.append();
        discs.setFieldValue(QStringLiteral("id_plyty"), disc.id);
        discs.setFieldValue(QStringLiteral("nazwa_plyty"), disc.name);
        discs.setFieldValue(QStringLiteral("numer_seryjny"), disc.serial);
        discs.post();
        step();
    }
    platform::Table programs(&database);
    programs.setTableName(QStringLiteral("t_programy.db"));
    programs.open();
    for (const ImportedProgram& program : old.programs) {
        programs.append();
        programs.setFieldValue(QStringLiteral("id_plyty"), program.disc);
        programs.setFieldValue(QStringLiteral("nazwa_programu"), program.name);
        programs.setFieldValue(QStringLiteral("opis_programu"), program.description);
        programs.setFieldValue(QStringLiteral("instalacja"), program.installPath);
        programs.setFieldValue(QStringLiteral("wymagania"), program.requirements);
        programs.post();
        step();
    }
    // Reached only after every row has been posted; a throw at any earlier point leaves the
    // transaction uncommitted.
    transaction.commit();
}
