/*
 * Finds the application the desktop opens a MIME type with. The constructor reads each
 * mimeapps.list it can open into one Associations, in precedence order, and indexes the desktop
 * entries under each data folder's applications directory by id, the first folder to hold an id
 * winning. defaultForType then tries the defaults of all lists, then added associations not
 * removed by an earlier list, then the entries' own MimeType keys, skipping anything that cannot
 * be started. defaultFor repeats that for the type's ancestors. Files are read only during
 * construction.
 */
#include "platform/desktop/DefaultApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {

// Picks the table a group's keys go into; an unknown group gives null, so its lines are skipped
// until the next known header.
QHash<QString, QStringList>* groupNamed(const QString& header, QHash<QString, QStringList>& defaults,
    QHash<QString, QStringList>& added, QHash<QString, QStringList>& removed)
{
    if (header == u"[Default Applications]")
        return &defaults;
    if (header == u"[Added Associations]")
        return &added;
    if (header == u"[Removed Associations]")
        return &removed;
    return nullptr;
}

// Lowers the by-value copy, because list keys are stored lower-cased.
QStringList lowerCased(QStringList names)
{
    for (QString& name : names)
        name = name.toLower();
    return names;
}

} // namespace

XdgFolders XdgFolders::ofEnvironment()
{
    XdgFolders folders;
    folders.config = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders.data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // For example, "GNOME:Ubuntu" gives gnome then ubuntu, so gnome-mimeapps.list is read before
    // ubuntu-mimeapps.list in each folder.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        folders.desktopNames << name.toLower();
    return folders;
}

DesktopApplications::DesktopApplications(const XdgFolders& folders)
{
    // Desktop-specific lists before the common one in each folder; the config folders before the
    // data folders, whose lists are the older place for them.
    QStringList listFolders = folders.config;
    QStringList listFiles;
    for (const QString& data : folders.data)
        listFolders << QDir(data).filePath(QStringLiteral("applications"));
    for (const QString& folder : listFolders) {
        for (const QString& desktop : folders.desktopNames)
            listFiles << QDir(folder).filePath(desktop + QStringLiteral("-mimeapps.list"));
        listFiles << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    }
    // A file that fails to open adds no list, but an opened one adds a list even when it is empty.
    for (const QString& fileName : std::as_const(listFiles)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Associations list;
        QHash<QString, QStringList>* group = nullptr;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(u'[')) {
                group = groupNamed(line, list.defaults, list.added, list.removed);
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            // Lines before any known header, and lines with nothing before "=", are ignored.
            if (!group || equals <= 0)
                continue;
            // Empty ids are dropped, and a key repeated in one group appends its ids rather than
            // replacing them.
            QStringList ids = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
            for (QString& id : ids)
                id = id.trimmed();
            (*group)[line.left(equals).trimmed().toLower()] << ids;
        }
        lists_.push_back(std::move(list));
    }

    // An entry in a more preferred folder hides one of the same id further down, even a hidden one.
    for (const QString& data : folders.data) {
        const QString applications = QDir(data).filePath(QStringLiteral("applications"));
        std::vector<DesktopEntry> found;
        QDirIterator it(applications, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString fileName = it.next();
            const QString id = QDir(applications).relativeFilePath(fileName).replace(u'/', u'-');
            // Checked before parsing, so an earlier folder's entry hides this one even when that
            // entry is hidden or unreadable.
            if (byId_.contains(id))
                continue;
            if (std::optional<DesktopEntry> entry = readDesktopEntry(fileName, id))
                found.push_back(std::move(*entry));
        }
        // Sorting by id fixes the order of entries_ within a folder, and that order decides the
        // MimeType fallback when several entries claim one type.
        std::sort(found.begin(), found.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
        for (DesktopEntry& entry : found) {
            // Paths such as a/b.desktop and a-b.desktop give the same id within one folder; only
            // one of them is kept.
            if (byId_.contains(entry.id))
                continue;
            // The stored index equals the position the entry takes in the push_back below.
            byId_.insert(entry.id, entries_.size());
            entries_.push_back(std::move(entry));
        }
    }
}

// Returns null for an unknown id or one that isStartable rejects. The pointer stays valid because
// entries_ does not change after construction.
const DesktopEntry* DesktopApplications::startable(const QString& id) const
{
    const auto it = byId_.constFind(id);
    if (it == byId_.constEnd())
        return nullptr;
    const DesktopEntry& entry = entries_[*it];
    return entry.isStartable() ? &entry : nullptr;
}

std::optional<DesktopEntry> DesktopApplications::defaultForType(const QStringList& names) const
{
    const QStringList types = lowerCased(names);
    // A default that is no longer installed gives way to the next one named.
    for (const Associations& list : lists_)
        for (const QString& type : types)
            for (const QString& id : list.defaults.value(type))
                if (const DesktopEntry* entry = startable(id))
                    return *entry;

    // A removal in one list holds for the added associations of the lists after it and for the
    // types the entries name themselves.
    QSet<QString> removed;
    // A list's added associations are checked before its own removals are applied, so a removal
    // hides ids only from later lists and from the MimeType fallback.
    for (const Associations& list : lists_) {
        for (const QString& type : types)
            for (const QString& id : list.added.value(type))
                if (!removed.contains(id))
                    if (const DesktopEntry* entry = startable(id))
                        return *entry;
        for (const QString& type : types)
            for (const QString& id : list.removed.value(type))
                removed.insert(id);
    }
    // Entries are tried folder by folder, then by id, and the first startable one claiming any of
    // the names wins.
    for (const DesktopEntry& entry : entries_) {
        if (removed.contains(entry.id) || !entry.isStartable())
            continue;
        for (const QString& type : entry.mimeTypes)
            if (types.contains(type.toLower()))
                return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopApplications::defaultFor(const QMimeType& type) const
{
    if (!type.isValid())
        return std::nullopt;
    if (std::optional<DesktopEntry> entry = defaultForType(QStringList { type.name() } + type.aliases()))
        return entry;
    // Every file is a stream of bytes at bottom; a handler for those (a hex viewer) is no program
    // to start a file with.
    const QMimeDatabase database;
    // Ancestors are tried in the order allAncestors gives, and the first one with any application
    // wins.
    for (const QString& ancestor : type.allAncestors()) {
        if (ancestor == u"application/octet-stream")
            continue;
        const QMimeType parent = database.mimeTypeForName(ancestor);
        QStringList names { ancestor };
        // Resolving the ancestor adds its canonical name and aliases; an unknown one is looked up
        // under its own name only.
        if (parent.isValid())
            names << parent.name() << parent.aliases();
        if (std::optional<DesktopEntry> entry = defaultForType(names))
            return entry;
    }
    return std::nullopt;
}

} // namespace platform
