// A catalogue of generated discs and programs with Polish texts, written straight into a SQLite
// file with the program's tables, for the benchmarks that need a large one.
#pragma once

#include "ztr_search/catalogue/CatalogueSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace generated {

// Each program's name is one of these plus " a.b", with a = i % 7 + 1 and b = i % 10; for example,
// i = 30 gives "Kurs języka angielskiego 3.0". Since 23, 7 and 10 share no factor, the same full
// name comes back only every 1,610 programs.
inline const QStringList names { "Szachy", "Warcaby", "Kalkulator", "Edytor tekstu", "Przeglądarka zdjęć",
    "Menedżer plików", "Słownik ortograficzny", "Kurs języka angielskiego", "Atlas świata", "Zegar ścienny",
    "Łamigłówki", "Wyścigi samochodowe", "Symulator lotu", "Kompresor archiwów", "Antywirus", "Odtwarzacz muzyki",
    "Książka adresowa", "Kalendarz", "Notatnik", "Tapety na pulpit", "Gęsi i lisy", "Pogodynka", "Ciężarówki" };
// Each description joins phrase i % 12 with phrase (i / 3 + 5) % 12; for example, i = 0 gives
// phrases 0 and 5, and i = 7 gives phrase 7 twice.
inline const QStringList phrases { "Gra logiczna dla całej rodziny. ", "Świetny program do nauki. ",
    "Wersja demonstracyjna. ", "Pełna wersja shareware. ", "Łatwa obsługa i polskie menu. ",
    "Zawiera źródła w języku Pascal. ", "Ćwiczenia z gramatyki i ortografii. ", "Obsługuje pliki graficzne BMP i GIF. ",
    "Przygodówka z piękną grafiką. ", "Narzędzie dla administratorów sieci. ",
    "Wciągająca rozgrywka na długie wieczory. ", "Program działa także w sieci lokalnej. " };
// Taken in turn, so every fifth program, from i = 0 on, gets the bare ".".
inline const QStringList requirements { ".", "Windows 95, 8 MB RAM", "Windows 98, 16 MB RAM, CD-ROM x4",
    "DOS 6.22, 4 MB RAM", "Pentium 133, 32 MB RAM, DirectX 6" };
// Found in one program of each hundred, and nowhere else.
inline const QString hitPhrase = QStringLiteral("Żółwik Franklin uczy rysowania. ");

inline QString discName(int id)
{
    // Worked example: id 25 gives "Zintra 2/2003 płyta 25" (25 % 12 + 1 = 2, 1996 + 25 % 9 =
    // 2003).
    return QStringLiteral("Zintra %1/%2 płyta %3").arg(id % 12 + 1).arg(1996 + id % 9).arg(id);
}

// A catalogue of `discs` discs and `programs` programs spread over them, with Polish texts.
inline void generateCatalogue(const QString& path, int discs, int programs)
{
    {
        // A named connection keeps the default one free for the code under test. It is removed
        // only after this block ends, so no QSqlDatabase or QSqlQuery still uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generator"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        for (const QString& statement : catalogueSchema())
            query.exec(statement);
        // All rows go in one transaction, committed at the end; row by row, the half-million
        // inserts would be far slower.
        db.transaction();
        query.prepare(QStringLiteral("insert into t_plyty values (?, ?, ?)"));
        for (int id = 1; id <= discs; ++id) {
            query.addBindValue(id);
            query.addBindValue(discName(id));
            // The third column is the id as eight upper-case hex digits, zero-padded; for example,
            // 255 gives "000000FF".
            query.addBindValue(QStringLiteral("%1").arg(id, 8, 16, QChar(u'0')).toUpper());
            query.exec();
        }
        query.prepare(QStringLiteral("insert into t_programy values (?, ?, ?, ?, ?)"));
        for (int i = 0; i < programs; ++i) {
            const QString name = names.at(i % names.size()) + QStringLiteral(" %1.%2").arg(i % 7 + 1).arg(i % 10);
            QString description = phrases.at(i % phrases.size()) + phrases.at((i / 3 + 5) % phrases.size());
            // Programs 42, 142, 242 and so on get the phrase, so 500,000 programs hold 5,000 hits.
            if (i % 100 == 42)
                description += hitPhrase;
            // Programs are dealt over disc ids 1..discs in turn; 500,000 programs over 10,000
            // discs gives 50 each. `discs` must be above zero, as it is the divisor.
            query.addBindValue(i % discs + 1);
            query.addBindValue(name);
            query.addBindValue(description);
            query.addBindValue(QStringLiteral("PROGRAMY\\P%1\\SETUP.EXE").arg(i));
            query.addBindValue(requirements.at(i % requirements.size()));
            query.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generator"));
}

} // namespace generated
