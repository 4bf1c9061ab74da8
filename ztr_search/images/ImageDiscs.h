// Cover discs taken from image files into the catalogue, for the batch window and for
// ztr_search-import: which menu an image holds, its programs as "Dodaj płytę" would store them from
// a drive, whether the catalogue knows the disc, and the disc added through DiscWriter. No widgets;
// the image itself is the platform's DiscImage.
#pragma once

#include "ztr_search/catalogue/DiscWriter.h"

#include <QString>
#include <QStringList>
#include <vector>

class CatalogueConnection;

struct ImageDisc {
    enum class Status {
        New, // readable, with a menu, not in the catalogue (as far as it was asked)
        Known, // the catalogue has a disc with its serial: `reason` names that disc
        NoMenu, // none of the three menu files is on the disc
        MenuError, // the menu file cannot be read as a menu: `reason` is what the add-disc window says
        Unreadable, // the image cannot be read: `reason` says why
    };

    QString fileName;
    QString label;
    QString serial; // eight hexadecimal digits; empty when the image cannot be read
    QString menuFile; // which of the three, as "\ztr_menu\ztr_menu.inw"; empty when none
    QString menuFormat; // "nazwa={…}" or "Execute=" for a menu read
    std::vector<ProgramRecord> programs; // as stored: "." for a blank value
    Status status = Status::Unreadable;
    QString reason;

    // The disc's name before the user changes it: the label, or the file's name without its
    // extension when the label is blank.
    QString firstName() const;
};

// Reads one image without touching the catalogue; an image's faults become its status, so this
// never throws for them.
ImageDisc readImageDisc(const QString& fileName);

// The image files that a list of files and folders names: each file as it is, each folder
// searched with its subfolders.
QStringList imageFilesIn(const QStringList& filesAndFolders);

// Marks a new disc Known, naming the catalogued disc, when the catalogue has its serial.
void markWhenCatalogued(ImageDisc& disc, CatalogueConnection& catalogue);

struct ImageAddResult {
    enum class Outcome { Added, Known, Failed } outcome;
    QString reason; // the catalogued disc's name for Known, why for Failed
};

// Adds the disc under `name` as "Dodaj płytę" adds one from a drive, in a transaction of its own:
// a disc that cannot be added leaves the catalogue as it was. Failures of the catalogue become
// a Failed outcome with the engine's text.
ImageAddResult addImageDisc(const ImageDisc& disc, const QString& name, CatalogueConnection& catalogue);

// The folders that discs were added from as images, most recent first, kept in the program's
// settings ($XDG_CONFIG_HOME/ztr_search/ztr_search.conf) for installing from an image later.
QStringList rememberedImageFolders();
// Puts `folders` first in that list, each once.
void rememberImageFolders(const QStringList& folders);
