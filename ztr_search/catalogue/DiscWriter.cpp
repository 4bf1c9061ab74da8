/*
 * Adds a new disc and its programs to the catalogue through the connection's shared query and
 * tables. It also gives the texts shown when an add is refused, or when the catalogue does not
 * keep disc ids unique. add opens a writer's transaction, reopens the tables, checks the serial
 * again, takes the id after the highest one, appends the disc and its programs, and commits. Each
 * query here reuses the connection's one query, closing it before and after use.
 */
#include "ztr_search/catalogue/DiscWriter.h"

#include <algorithm>

#include "platform/database/Database.h"
#include "platform/drives/Drives.h"
#include "ztr_search/catalogue/CatalogueConnection.h"

// True for text made only of spaces, and for empty text; a tab or any other character counts as
// content.
bool isBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// For example, "   " is stored as ".", while " a " is kept as it is.
QString storedText(const QString& text)
{
    return isBlankText(text) ? QStringLiteral(".") : text;
}

// The first three characters must be a drive letter, a colon and a backslash, as in "D:\setup".
// Anything else, such as "D:" alone or a path starting with two backslashes, is not on a CD-ROM
// drive.
bool isOnCdRomDrive(const QString& windowsPath)
{
    const QString root = windowsPath.left(3);
    if (root.size() != 3 || root.at(1) != u':' || root.at(2) != u'\\')
        return false;
    return platform::DriveMap::current().type(root.at(0).toUpper()) == platform::DriveType::CdRom;
}

DiscWriter::DiscWriter(CatalogueConnection& catalogue)
    : catalogue_(catalogue)
{
}

bool DiscWriter::serialIsKnown(const QString& serial)
{
    platform::Query& query = *catalogue_.qryztr;
    query.close();
    query.clearSql();
    query.addSql(QStringLiteral("select * from t_plyty where numer_seryjny=?"));
    query.addBindValue(serial);
    query.open();
    const bool known = query.recordCount() > 0;
    // A result read no further than its first row would keep the catalogue's read lock.
    query.close();
    return known;
}

int DiscWriter::nextDiscId()
{
    platform::Query& query = *catalogue_.qryztr;
    query.close();
    query.clearSql();
    query.addSql(QStringLiteral("select max(id_plyty) as id from t_plyty"));
    query.open();
    // The new id is one above the highest, not the first gap: with ids 1, 2 and 7, the next is 8.
    const int next = query.field(0).asInteger() + 1;
    query.close();
    return next;
}

DiscWriter::Result DiscWriter::add(
    const QString& nazwa_plyty, const QString& numer_seryjny, const std::vector<ProgramRecord>& programs)
{
    platform::Transaction transaction(*catalogue_.DatabaseZtr);
    // Starting the transaction closed the tables.
    catalogue_.openAll();
    platform::Table& discs = *catalogue_.tblplyty;
    platform::Table& programTable = *catalogue_.tblprogramy;
    // Asked again now that no other program can write: it may have added this disc meanwhile.
    if (serialIsKnown(numer_seryjny))
        return Result::SerialKnown;
    const int id = nextDiscId();
    // Once highestDiscId itself is taken, no disc can be added, even if lower ids are free. The
    // return leaves the transaction uncommitted, so nothing is written.
    if (id > highestDiscId)
        return Result::NoIdLeft;
    discs.append();
    discs.setFieldValue(QStringLiteral("id_plyty"), id);
    discs.setFieldValue(QStringLiteral("nazwa_plyty"), nazwa_plyty);
    discs.setFieldValue(QStringLiteral("numer_seryjny"), numer_seryjny);
    discs.post();
    for (const ProgramRecord& program : programs) {
        programTable.append();
        programTable.setFieldValue(QStringLiteral("id_plyty"), id);
        programTable.setFieldValue(QStringLiteral("nazwa_programu"), program.nazwa_programu);
        programTable.setFieldValue(QStringLiteral("opis_programu"), program.opis_programu);
        programTable.setFieldValue(QStringLiteral("instalacja"), program.instalacja);
        programTable.setFieldValue(QStringLiteral("wymagania"), program.wymagania);
    }
    programTable.post();
    transaction.commit();
    return Result::Added;
}

std::optional<QString> DiscWriter::uniquenessWarning()
{
    catalogue_.openAll();
    // Gives the warning at most once per connection. The connection's flag is set before the text
    // is returned, and nothing is returned while the database reports no column left unenforced.
    if (catalogue_.uniquenessWarningShown || catalogue_.DatabaseZtr->uniquenessNotEnforced().isEmpty())
        return std::nullopt;
    catalogue_.uniquenessWarningShown = true;
    return QStringLiteral("Baza danych nie pilnuje, by numery płyt (id_plyty) się nie powtarzały: powtarzają się "
                          "one już w niej albo nie dało się jej o to uzupełnić. Baza pozostaje bez zmian, a nowa "
                          "płyta dostanie numer o jeden większy od najwyższego.");
}

// Maps each result to the text shown to the user, or to nothing for Added. The NoIdLeft text names
// highestDiscId.
std::optional<QString> addRefusal(DiscWriter::Result result)
{
    switch (result) {
    case DiscWriter::Result::Added: break;
    case DiscWriter::Result::SerialKnown: return QStringLiteral("Ta płyta jest już w bazie");
    case DiscWriter::Result::NoIdLeft:
        return QStringLiteral("W bazie nie ma już wolnego numeru płyty: najwyższy możliwy numer, "
                              "%1, ma już inna płyta.\rDane nie zostaną dodane")
            .arg(DiscWriter::highestDiscId);
    }
    return std::nullopt;
}
