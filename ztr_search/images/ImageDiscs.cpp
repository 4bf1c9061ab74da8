/*
 * Reads a disc image into an ImageDisc whose status records what was found, checks the catalogue
 * for the disc's serial, and writes the disc through DiscWriter; it also keeps the list of folders
 * that images were added from. A caller reads with readImageDisc, may mark the result with
 * markWhenCatalogued, then passes it to addImageDisc, which asks the catalogue again before
 * writing. Each catalogue lookup uses the connection's shared qryztr query, closing and clearing
 * it before use and closing it again after. The folder list lives in an INI file under the user's
 * configuration folder and is capped at fifty entries.
 */
#include "ztr_search/images/ImageDiscs.h"

#include "platform/ErrorReport.h"
#include "platform/database/Database.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/files/TextFile.h"
#include "platform/images/DiscImage.h"
#include "ztr_search/catalogue/CatalogueConnection.h"
#include "ztr_search/menus/MenuFiles.h"
#include "ztr_search/menus/MenuReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Reads the menu's entries as the add-disc window does, the braced format first; false when
// neither gives a menu.
bool readImageMenu(ImageDisc& disc, const QByteArray& bytes)
{
    MenuFormat format = MenuFormat::Braced;
    // readMenu may change `format`, and its value after the call picks the menuFormat text below.
    const std::vector<MenuEntry> entries = readMenu(platform::decodeText(bytes), &format);
    // Fewer entries than minimumMenuEntries count as no menu, and menuFormat is cleared so that a
    // failed read leaves no format behind.
    if (entries.size() < minimumMenuEntries) {
        disc.menuFormat.clear();
        return false;
    }
    disc.menuFormat = format == MenuFormat::Braced ? QStringLiteral("nazwa={…}") : QStringLiteral("Execute=");
    for (const MenuEntry& entry : entries)
        disc.programs.push_back({ storedText(entry.title), storedText(entry.description), storedText(entry.installer),
            storedText(entry.requirements) });
    return true;
}

} // namespace

QString ImageDisc::firstName() const
{
    // A label of only spaces counts as blank: for "/img/Gry 2.iso" with label "   " the name is
    // "Gry 2", and completeBaseName keeps everything before the last dot, so "a.b.iso" gives
    // "a.b".
    const QString name = label.trimmed().isEmpty() ? QFileInfo(fileName).completeBaseName() : label;
    return name;
}

ImageDisc readImageDisc(const QString& fileName)
{
    ImageDisc disc;
    disc.fileName = fileName;
    try {
        const platform::DiscImage image(fileName);
        disc.label = image.label();
        disc.serial = platform::serialText(image.serial());
        const std::optional<platform::ImageFileFound> menu = image.firstFile(discMenuFiles, platform::largestTextFile);
        if (!menu) {
            disc.status = ImageDisc::Status::NoMenu;
            disc.reason = QStringLiteral("na płycie nie ma pliku menu");
            return disc;
        }
        // menu->index is the position of the found file in discMenuFiles, so menuFile names the
        // file that was actually read.
        disc.menuFile = discMenuFiles[menu->index];
        if (readImageMenu(disc, menu->bytes)) {
            disc.status = ImageDisc::Status::New;
        } else {
            disc.status = ImageDisc::Status::MenuError;
            disc.reason = QStringLiteral("To nie jest plik z płyty Zintra");
        }
    } catch (const platform::ImageError& error) {
        disc.status = ImageDisc::Status::Unreadable;
        disc.reason = error.message();
    } catch (const platform::Error& error) {
        // The menu's own faults, as the add-disc window's error report shows them.
        disc.programs.clear();
        disc.menuFormat.clear();
        disc.status = ImageDisc::Status::MenuError;
        disc.reason = platform::errorReportText(error.message());
    }
    return disc;
}

QStringList imageFilesIn(const QStringList& filesAndFolders)
{
    QStringList files;
    for (const QString& path : filesAndFolders) {
        // Only folders are expanded; any other path is passed on as given, even one that does not
        // exist or is not an image.
        if (QFileInfo(path).isDir())
            files << platform::DiscImage::imagesInFolder(path);
        else
            files << path;
    }
    return files;
}

void markWhenCatalogued(ImageDisc& disc, CatalogueConnection& catalogue)
{
    // Discs that are Known, NoMenu, MenuError or Unreadable are returned unchanged, without a
    // query.
    if (disc.status != ImageDisc::Status::New)
        return;
    platform::Query& query = *catalogue.qryztr;
    query.close();
    query.clearSql();
    query.addSql(QStringLiteral("select nazwa_plyty from t_plyty where numer_seryjny=?"));
    query.addBindValue(disc.serial);
    query.open();
    // Only the first matching row is read; its disc name becomes the reason shown for Known.
    if (!query.eof()) {
        disc.status = ImageDisc::Status::Known;
        disc.reason = query.field(0).asString();
    }
    // Rows left unread would keep the catalogue's read lock.
    query.close();
}

ImageAddResult addImageDisc(const ImageDisc& disc, const QString& name, CatalogueConnection& catalogue)
{
    using Outcome = ImageAddResult::Outcome;
    // A disc marked Known may still be added, because the catalogue is asked again below before
    // writing.
    if (disc.status != ImageDisc::Status::New && disc.status != ImageDisc::Status::Known)
        return { Outcome::Failed, disc.reason };
    if (name.isEmpty())
        return { Outcome::Failed, QStringLiteral("Proszę podać opis płyty") };
    try {
        DiscWriter writer(catalogue);
        // The check runs on a copy so the caller's disc keeps its status.
        ImageDisc asked = disc;
        markWhenCatalogued(asked, catalogue);
        if (asked.status == ImageDisc::Status::Known)
            return { Outcome::Known, asked.reason };
        switch (writer.add(name, disc.serial, disc.programs)) {
        case DiscWriter::Result::Added: return { Outcome::Added, {} };
        // The writer found the serial in the catalogue itself, so the catalogue is asked again for
        // the name to report.
        case DiscWriter::Result::SerialKnown: {
            ImageDisc again = disc;
            markWhenCatalogued(again, catalogue);
            return { Outcome::Known, again.reason };
        }
        case DiscWriter::Result::NoIdLeft:
            return { Outcome::Failed,
                QStringLiteral("w katalogu nie ma już wolnego numeru płyty (najwyższy to %1)")
                    .arg(DiscWriter::highestDiscId) };
        }
    } catch (const platform::DatabaseError& error) {
        return { Outcome::Failed, error.message() };
    }
    // Reached only when writer.add returns a value the switch does not list; the result is Failed
    // with an empty reason.
    return { Outcome::Failed, {} };
}

namespace {

// A folder's list is short work for a person to fill; more than this is forgotten from the end.
constexpr qsizetype mostRememberedFolders = 50;

QString settingsFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("ztr_search/ztr_search.conf"));
}

const QString imageFoldersKey = QStringLiteral("obrazy/foldery");

} // namespace

QStringList rememberedImageFolders()
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(imageFoldersKey).toStringList();
}

void rememberImageFolders(const QStringList& folders)
{
    QStringList list = rememberedImageFolders();
    // Walking backwards and prepending keeps the given order at the front: with the list [X, A]
    // and folders [A, B], B is prepended, then A is removed and prepended, giving [A, B, X].
    // cleanPath over the absolute path lets different spellings of one folder match.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const QString folder = QDir::cleanPath(QFileInfo(*it).absoluteFilePath());
        list.removeAll(folder);
        list.prepend(folder);
    }
    // The oldest entries, at the end, are dropped first.
    while (list.size() > mostRememberedFolders)
        list.removeLast();
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(imageFoldersKey, list);
}
