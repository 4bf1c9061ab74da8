#include "platform/drives/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

const char* const driveMapVariable = "PLATFORM_DRIVE_MAP";

std::optional<DriveType> typeNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == u"cdrom")
        return DriveType::CdRom;
    if (lower == u"fixed")
        return DriveType::Fixed;
    if (lower == u"removable")
        return DriveType::Removable;
    if (lower == u"remote")
        return DriveType::Remote;
    if (lower == u"ramdisk")
        return DriveType::RamDisk;
    return std::nullopt;
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as a backslash and three octal
// digits, each escape one byte of the path; anything else after a backslash is kept as it is.
QString unescapeMountField(const QString& field)
{
    const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= u'0' && field[at] <= u'7'; };
    QByteArray bytes;
    qsizetype plain = 0; // start of the text not yet copied
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\' || !octal(i + 1) || !octal(i + 2) || !octal(i + 3) || field[i + 1] > u'3')
            continue;
        bytes += QStringView(field).sliced(plain, i - plain).toUtf8();
        bytes += static_cast<char>((field[i + 1].unicode() - u'0') * 64 + (field[i + 2].unicode() - u'0') * 8
            + (field[i + 3].unicode() - u'0'));
        i += 3;
        plain = i + 1;
    }
    bytes += QStringView(field).sliced(plain).toUtf8();
    return QString::fromUtf8(bytes);
}

QString readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A line of mountinfo: what is mounted where, and as which file system.
struct MountLine {
    QString source;
    QString mountPoint;
    QString fileSystem;
};

std::vector<MountLine> parseMountInfo(const QString& mountInfo)
{
    std::vector<MountLine> mounts;
    for (const QString& line : mountInfo.split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        // Before the separator: id, parent, device, root, mount point, options, optional fields.
        if (separator < 6 || separator + 2 >= fields.size())
            continue;
        mounts.push_back({ unescapeMountField(fields.at(separator + 2)), unescapeMountField(fields.at(4)),
            fields.at(separator + 1) });
    }
    return mounts;
}

QStringList opticalDevicesOfSystem()
{
    QStringList devices;
    const QStringList names = QDir(QStringLiteral("/dev")).entryList({ QStringLiteral("sr*") }, QDir::System);
    std::vector<std::pair<int, QString>> numbered;
    for (const QString& name : names) {
        bool ok = false;
        const int number = name.mid(2).toInt(&ok);
        if (ok)
            numbered.emplace_back(number, QStringLiteral("/dev/") + name);
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& entry : numbered)
        devices << entry.second;
    return devices;
}

} // namespace

DriveMap::DriveMap(std::vector<Drive> drives)
    : drives_(std::move(drives))
{
    std::sort(drives_.begin(), drives_.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

DriveMap DriveMap::current()
{
    const QString mapFile = qEnvironmentVariable(driveMapVariable);
    if (!mapFile.isEmpty())
        return fromMapText(readFile(mapFile));
    std::vector<DiscMount> mounts = parseDiscMounts(systemMountInfo());
    for (DiscMount& mount : mounts)
        mount.medium = mediumOfMountSource(mount.source);
    return discover(opticalDevicesOfSystem(), mounts);
}

DriveMap DriveMap::fromMapText(const QString& text)
{
    static const QRegularExpression line(QStringLiteral(R"(^\s*([A-Za-z]):?\s+(\S+)(?:\s+(.*?))?\s*$)"));
    std::vector<Drive> drives;
    for (const QString& raw : text.split(u'\n')) {
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = line.match(trimmed);
        if (!match.hasMatch())
            continue;
        const QChar letter = match.captured(1).at(0).toUpper();
        const std::optional<DriveType> type = typeNamed(match.captured(2));
        // A and B are the floppy letters, never examined by the programs.
        if (!type || letter < u'C' || letter > u'Z')
            continue;
        drives.erase(std::remove_if(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == letter; }),
            drives.end());
        // A medium follows the root after "|": the device or image file the drive's volume is on.
        const QString place = match.captured(3);
        const qsizetype bar = place.indexOf(u'|');
        const QString root = bar < 0 ? place : place.left(bar).trimmed();
        const QString medium = bar < 0 ? QString() : place.mid(bar + 1).trimmed();
        drives.push_back({ letter, *type, root, medium });
    }
    return DriveMap(std::move(drives));
}

DriveMap DriveMap::discover(const QStringList& opticalDevices, const std::vector<DiscMount>& discMounts)
{
    std::vector<Drive> drives { { u'C', DriveType::Fixed, QStringLiteral("/") } };
    char16_t next = u'D';
    const auto mountPointOf = [&](const QString& device) {
        for (const DiscMount& mount : discMounts)
            if (mount.source == device)
                return mount.mountPoint;
        return QString();
    };
    for (const QString& device : opticalDevices) {
        if (next > u'Z')
            break;
        drives.push_back({ QChar(next++), DriveType::CdRom, mountPointOf(device), device });
    }
    for (const DiscMount& mount : discMounts) {
        if (next > u'Z')
            break;
        if (!opticalDevices.contains(mount.source))
            drives.push_back({ QChar(next++), DriveType::CdRom, mount.mountPoint,
                mount.medium.isEmpty() ? mount.source : mount.medium });
    }
    return DriveMap(std::move(drives));
}

QString DriveMap::systemMountInfo()
{
    return readFile(QStringLiteral("/proc/self/mountinfo"));
}

std::vector<DiscMount> DriveMap::parseDiscMounts(const QString& mountInfo)
{
    std::vector<DiscMount> mounts;
    for (MountLine& mount : parseMountInfo(mountInfo))
        if (mount.fileSystem == u"iso9660" || mount.fileSystem == u"udf")
            mounts.push_back({ std::move(mount.source), std::move(mount.mountPoint) });
    return mounts;
}

QString DriveMap::mountSourceOf(const QString& folder, const QString& mountInfo)
{
    const QString wanted = QDir::cleanPath(folder);
    QString source;
    qsizetype longest = -1;
    for (const MountLine& mount : parseMountInfo(mountInfo)) {
        const QString& mountPoint = mount.mountPoint;
        const bool holds = mountPoint == u"/" || wanted == mountPoint || wanted.startsWith(mountPoint + u'/');
        // A later mount on the same point hides the earlier one.
        if (holds && mountPoint.size() >= longest) {
            longest = mountPoint.size();
            source = mount.source;
        }
    }
    return source;
}

QString DriveMap::mediumOfMountSource(const QString& source, const QString& sysBlock)
{
    static const QRegularExpression loopDevice(QStringLiteral(R"(^/dev/(loop\d+)$)"));
    const QRegularExpressionMatch loop = loopDevice.match(source);
    if (!loop.hasMatch())
        return source;
    const QString backingFile
        = readFile(QStringLiteral("%1/%2/loop/backing_file").arg(sysBlock, loop.captured(1))).trimmed();
    return backingFile.isEmpty() ? source : backingFile;
}

namespace {

// The drive whose root holds `path`, the longest root winning, and the rest of the path after it.
struct HoldingDrive {
    QChar letter;
    QString rest;
};

std::optional<HoldingDrive> holdingDrive(
    const std::vector<Drive>& drives, const QString& path, QString (*rootOf)(const QString&))
{
    std::optional<HoldingDrive> holding;
    qsizetype longest = -1;
    for (const Drive& drive : drives) {
        if (drive.root.isEmpty())
            continue;
        const QString root = rootOf(drive.root);
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if ((path == root || path.startsWith(prefix)) && root.size() > longest) {
            longest = root.size();
            holding = HoldingDrive { drive.letter, path.mid(root.size()) };
        }
    }
    return holding;
}

// A path with every symbolic link followed; the cleaned path itself when it does not exist.
QString realPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

QString DriveMap::windowsPath(const QString& localPath) const
{
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(localPath) ? localPath : QDir(localPath).absolutePath());
    // The path as it was given, so that its names read as the user chose them; but a symbolic link
    // on either side (/media/cdrom is one to /media/cdrom0) must not move a file off the drive it
    // really lies on.
    std::optional<HoldingDrive> holding = holdingDrive(drives_, path, QDir::cleanPath);
    const std::optional<HoldingDrive> really = holdingDrive(drives_, realPath(path), realPath);
    if (really && (!holding || holding->letter != really->letter))
        holding = really;
    if (!holding && find(u'C'))
        return path;
    const QChar letter = holding ? holding->letter : QChar(u'C');
    QString rest = holding ? holding->rest : path;
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    rest.replace(u'/', u'\\');
    return QString(letter) + QStringLiteral(":\\") + rest;
}

std::optional<Drive> DriveMap::drive(QChar letter) const
{
    const Drive* found = find(letter);
    if (!found)
        return std::nullopt;
    return *found;
}

const Drive* DriveMap::find(QChar letter) const
{
    const QChar upper = letter.toUpper();
    for (const Drive& drive : drives_)
        if (drive.letter == upper)
            return &drive;
    return nullptr;
}

DriveType DriveMap::type(QChar letter) const
{
    const Drive* drive = find(letter);
    return drive ? drive->type : DriveType::NoRootDir;
}

QString DriveMap::root(QChar letter) const
{
    const Drive* drive = find(letter);
    return drive ? drive->root : QString();
}

QString DriveMap::letters(DriveType type) const
{
    QString result;
    for (const Drive& drive : drives_)
        if (drive.type == type && drive.letter >= u'C' && drive.letter <= u'Z')
            result += drive.letter;
    return result;
}

std::optional<QString> findEntryIgnoringCase(const QString& folder, const QString& name)
{
    // One name inside the folder, nothing else: a name is never a path of its own (Qt takes one
    // starting with ":" for a resource) nor a step out of the folder.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return std::nullopt;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString exact = prefix + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return prefix + entry;
    return std::nullopt;
}

std::optional<QString> DriveMap::resolve(const QString& windowsPath) const
{
    if (windowsPath.size() < 2 || windowsPath[1] != u':')
        return std::nullopt;
    const Drive* drive = find(windowsPath[0]);
    // Only a folder of the file system can be a drive's root.
    if (!drive || !drive->root.startsWith(u'/'))
        return std::nullopt;
    const QString root = QDir::cleanPath(drive->root);
    const QFileInfo rootInfo(root);
    if (!rootInfo.isDir())
        return std::nullopt;
    // The folders walked so far, the root first; ".." goes back along them and never past it.
    QStringList walked { root };
    static const QRegularExpression separators(QStringLiteral(R"([\\/])"));
    for (const QString& name : windowsPath.mid(2).split(separators, Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        if (name == u"..") {
            if (walked.size() > 1)
                walked.removeLast();
            continue;
        }
        const std::optional<QString> found = findEntryIgnoringCase(walked.constLast(), name);
        if (!found)
            return std::nullopt;
        walked << *found;
    }
    // A link on the disc may point anywhere; where it leads must still be on the disc.
    const QString canonicalRoot = rootInfo.canonicalFilePath();
    const QString canonical = QFileInfo(walked.constLast()).canonicalFilePath();
    const QString inside = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    if (canonicalRoot.isEmpty() || (canonical != canonicalRoot && !canonical.startsWith(inside)))
        return std::nullopt;
    return walked.constLast();
}

std::optional<DriveMap::FoundFile> DriveMap::firstFileOnDrives(
    const QString& letters, const QStringList& pathsAfterColon) const
{
    for (const QChar letter : letters) {
        for (const QString& path : pathsAfterColon) {
            const QString windowsPath = letter + QStringLiteral(":") + path;
            const std::optional<QString> local = resolve(windowsPath);
            if (local && QFileInfo(*local).isFile())
                return FoundFile { letter, windowsPath, *local };
        }
    }
    return std::nullopt;
}

} // namespace platform
