// Adding a disc to the catalogue, for both add windows: the check for a known serial, the id one
// above the highest, and the disc with all its programs written as one transaction, so that a
// failure stores nothing and two programs adding at once never give two discs one id. No
// widgets: the windows check their own fields and show the messages.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class CatalogueConnection;

struct ProgramRecord {
    QString nazwa_programu;
    QString opis_programu;
    QString instalacja;
    QString wymagania;
};

// Whether a text read for a disc's program holds nothing but blanks, the empty text too.
bool isBlankText(const QString& text);
// What such a text is stored as: the catalogue never holds an empty text, "." stands for one.
QString storedText(const QString& text);

// Whether the first three characters of a path like "D:\ZTR_MENU\ZTR_MENU.INW" name the root of a
// CD-ROM drive.
bool isOnCdRomDrive(const QString& windowsPath);
// What both add windows say when that is not so.
inline const QString notOnCdRomMessage
    = QStringLiteral("Wybrany napęd nie jest dyskiem CD-ROM!\rDane nie zostaną dodane");

class DiscWriter {
public:
    // Disc ids are carried as unsigned 16-bit numbers.
    static constexpr int highestDiscId = 65535;

    enum class Result { Added, SerialKnown, NoIdLeft };

    explicit DiscWriter(CatalogueConnection& catalogue);

    // Whether a disc with this serial is in the catalogue.
    bool serialIsKnown(const QString& serial);
    // The highest disc id + 1; an empty catalogue gives 1.
    int nextDiscId();

    // Opens the catalogue and stores the disc under the next id with its programs, all or
    // nothing. Refuses a serial that another program added meanwhile, and an id past the
    // highest. Throws DatabaseError with the engine's text when a write fails.
    Result add(const QString& nazwa_plyty, const QString& numer_seryjny, const std::vector<ProgramRecord>& programs);

    // The first time in a run that the catalogue cannot keep disc ids unique, what to tell the
    // user about it; afterwards nothing.
    std::optional<QString> uniquenessWarning();

private:
    CatalogueConnection& catalogue_;
};

// Why the add was refused, for the window to show; nothing when the disc was added.
std::optional<QString> addRefusal(DiscWriter::Result result);
