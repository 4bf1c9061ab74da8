#include "platform/images/DiscImage.h"

#include "platform/drives/Drives.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/files/ReadableFile.h"
#include "platform/files/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

constexpr qint64 rawSectorSize = 2352;
constexpr qint64 mode2SectorSize = 2336; // a raw sector without its sync and header
constexpr qint64 firstDescriptor = 16;
// A .cue sheet is a few lines a track; anything longer is no sheet.
constexpr qint64 largestCueSheet = 64 * 1024;
// Nero's chunks describe a few tracks; a longer footer is no image of theirs.
constexpr qint64 largestNeroFooter = 1024 * 1024;
// Bytes handed to libarchive at a time.
constexpr qint64 sectorsPerRead = 32;
// An ISO 9660 directory record: 33 bytes and a name of at least one.
constexpr qint64 smallestDirectoryRecord = 34;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

quint32 bigEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

quint64 bigEndian64(const unsigned char* bytes)
{
    return quint64(bigEndian32(bytes)) << 32 | bigEndian32(bytes + 4);
}

// An image file opened for reading at offsets: only a regular file, so that a pipe cannot block
// and a device cannot run for ever.
class ImageFile {
public:
    explicit ImageFile(const QString& fileName)
        : file_(fileName)
    {
        if (file_.openError() != 0)
            throw ImageError(QStringLiteral("nie można otworzyć pliku: %1").arg(systemReason(file_.openError())));
        if (file_.statusError() != 0)
            throw ImageError(QStringLiteral("nie można odczytać pliku: %1").arg(systemReason(file_.statusError())));
        if (!file_.isRegular())
            throw ImageError(QStringLiteral("to nie jest zwykły plik (to folder, potok albo urządzenie)"));
        if (file_.size() == 0)
            throw ImageError(QStringLiteral("plik jest pusty"));
    }

    qint64 size() const { return file_.size(); }

    // Fills `size` bytes from `offset`; false unless every byte was there to read.
    bool read(qint64 offset, void* buffer, qint64 size) const { return file_.read(offset, buffer, size); }

    QByteArray readAll(qint64 largest) const
    {
        if (size() > largest)
            return {};
        QByteArray bytes(static_cast<qsizetype>(size()), '\0');
        return read(0, bytes.data(), size()) ? bytes : QByteArray();
    }

private:
    ReadableFile file_;
};

// Where the user data of a data track's sectors lie in the file.
struct TrackLayout {
    qint64 start = 0; // the byte where the track's first sector starts
    qint64 sectorSize = discSectorSize;
    qint64 dataOffset = 0; // of the 2048 user-data bytes within a sector
    qint64 sectors = -1; // -1: up to the end of the file
};

bool hasRawSync(const unsigned char* sector)
{
    static constexpr unsigned char sync[12] = { 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0 };
    return std::memcmp(sector, sync, sizeof sync) == 0;
}

// A raw sector's user data: after sync and header in mode 1, after the subheader too in mode 2.
std::optional<qint64> rawDataOffset(const ImageFile& file, qint64 sectorStart)
{
    unsigned char header[16];
    if (!file.read(sectorStart, header, sizeof header) || !hasRawSync(header))
        return std::nullopt;
    if (header[15] == 1)
        return 16;
    if (header[15] == 2)
        return 24;
    return std::nullopt;
}

bool descriptorAt(const ImageFile& file, qint64 offset)
{
    char identifier[5];
    if (!file.read(offset + 1, identifier, sizeof identifier))
        return false;
    return std::memcmp(identifier, "CD001", 5) == 0 || std::memcmp(identifier, "BEA01", 5) == 0;
}

// The layout of an image without a sheet, found from its descriptor sector.
std::optional<TrackLayout> sniffedLayout(const ImageFile& file, qint64 start = 0)
{
    if (descriptorAt(file, start + firstDescriptor * discSectorSize))
        return TrackLayout { start, discSectorSize, 0 };
    if (const std::optional<qint64> offset = rawDataOffset(file, start + firstDescriptor * rawSectorSize))
        return TrackLayout { start, rawSectorSize, *offset };
    if (descriptorAt(file, start + firstDescriptor * mode2SectorSize + 8))
        return TrackLayout { start, mode2SectorSize, 8 };
    return std::nullopt;
}

// Nero's image: the track data first, then chunks that describe them, found through the last
// bytes of the file ("NER5" with a 64-bit offset, or the older "NERO" with a 32-bit one).
std::optional<TrackLayout> neroLayout(const ImageFile& file)
{
    unsigned char tail[12];
    if (file.size() < static_cast<qint64>(sizeof tail) || !file.read(file.size() - 12, tail, sizeof tail))
        return std::nullopt;
    quint64 footer = 0;
    if (std::memcmp(tail, "NER5", 4) == 0)
        footer = bigEndian64(tail + 4);
    else if (std::memcmp(tail + 4, "NERO", 4) == 0)
        footer = bigEndian32(tail + 8);
    else
        return std::nullopt;
    const qint64 end = file.size() - 12;
    if (footer >= quint64(end) || quint64(end) - footer > quint64(largestNeroFooter))
        return std::nullopt;
    std::vector<unsigned char> chunks(static_cast<std::size_t>(end - qint64(footer)));
    if (!file.read(qint64(footer), chunks.data(), qint64(chunks.size())))
        return std::nullopt;

    // A track's sector size from Nero's mode code; 0 for audio and codes not known here.
    const auto sizeOfMode = [](quint32 mode) -> qint64 {
        switch (mode) {
        case 0x00:
        case 0x02: return discSectorSize;
        case 0x03:
        case 0x06: return mode2SectorSize;
        case 0x05: return rawSectorSize;
        default: return 0;
        }
    };
    const auto layoutOf = [&file](qint64 start, qint64 sectorSize, qint64 length) -> std::optional<TrackLayout> {
        // A track that starts past the end of the image is a damaged table, not a disc.
        if (start < 0 || start >= file.size() || sectorSize <= 0 || length <= 0)
            return std::nullopt;
        qint64 dataOffset = 0;
        if (sectorSize == mode2SectorSize)
            dataOffset = 8;
        else if (sectorSize >= rawSectorSize) {
            const std::optional<qint64> offset = rawDataOffset(file, start + firstDescriptor * sectorSize);
            if (!offset)
                return std::nullopt;
            dataOffset = *offset;
        }
        return TrackLayout { start, sectorSize, dataOffset, length / sectorSize };
    };

    std::size_t at = 0;
    while (at + 8 <= chunks.size()) {
        const unsigned char* chunk = chunks.data() + at;
        const std::size_t length = bigEndian32(chunk + 4);
        if (length > chunks.size() - at - 8)
            return std::nullopt;
        const unsigned char* data = chunk + 8;
        if (std::memcmp(chunk, "END!", 4) == 0)
            break;
        const bool daox = std::memcmp(chunk, "DAOX", 4) == 0;
        if (daox || std::memcmp(chunk, "DAOI", 4) == 0) {
            // A 22-byte head, then one entry a track: ISRC, sector size, mode, and the offsets of
            // its pregap, its first sector and its end.
            constexpr std::size_t head = 22;
            const std::size_t offsetSize = daox ? 8 : 4;
            const std::size_t entry = 18 + 3 * offsetSize;
            for (std::size_t track = head; track + entry <= length; track += entry) {
                const unsigned char* t = data + track;
                const qint64 sectorSize = (qint64(t[12]) << 8) | t[13];
                const auto offset = [&](int which) {
                    const unsigned char* field = t + 18 + which * offsetSize;
                    return qint64(daox ? bigEndian64(field) : bigEndian32(field));
                };
                if (t[14] == 0x07)
                    continue;
                return layoutOf(offset(1), sectorSize, offset(2) - offset(1));
            }
            return std::nullopt;
        }
        const bool etn2 = std::memcmp(chunk, "ETN2", 4) == 0;
        if (etn2 || std::memcmp(chunk, "ETNF", 4) == 0) {
            // One entry a track: its offset, its length and its mode.
            const std::size_t entry = etn2 ? 32 : 20;
            for (std::size_t track = 0; track + entry <= length; track += entry) {
                const unsigned char* t = data + track;
                const qint64 start = etn2 ? qint64(bigEndian64(t)) : qint64(bigEndian32(t));
                const qint64 size = etn2 ? qint64(bigEndian64(t + 8)) : qint64(bigEndian32(t + 4));
                const quint32 mode = bigEndian32(t + (etn2 ? 16 : 8));
                if (sizeOfMode(mode) == 0)
                    continue;
                return layoutOf(start, sizeOfMode(mode), size);
            }
            return std::nullopt;
        }
        at += 8 + length;
    }
    return std::nullopt;
}

struct CueTrack {
    QString binFile;
    TrackLayout layout;
};

// The first data track of a .cue sheet: the file it is in, its mode and where its INDEX 01 stands.
CueTrack cueTrack(const QString& cueFileName, const ImageFile& cue)
{
    const QByteArray bytes = cue.readAll(largestCueSheet);
    if (bytes.isEmpty() || bytes.contains('\0'))
        throw ImageError(QStringLiteral("to nie jest arkusz .cue"));
    static const QRegularExpression fileLine(
        QStringLiteral("^\\s*FILE\\s+(\"([^\"]*)\"|(\\S+))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trackLine(
        QStringLiteral("^\\s*TRACK\\s+\\d+\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indexLine(
        QStringLiteral("^\\s*INDEX\\s+0*1\\s+(\\d+):(\\d+):(\\d+)"), QRegularExpression::CaseInsensitiveOption);
    // Minutes, seconds and frames of an INDEX; a CD holds under 100 minutes, but images of larger
    // discs count on, so only a count no disc can reach is refused.
    const auto framesOf = [](const QRegularExpressionMatch& index) {
        constexpr std::array<int, 3> limits { 100'000, 60, 75 };
        std::array<qint64, 3> parts {};
        for (std::size_t part = 0; part < parts.size(); ++part) {
            bool read = false;
            parts[part] = index.capturedView(int(part) + 1).toInt(&read);
            if (!read || parts[part] >= limits[part])
                throw ImageError(QStringLiteral("arkusz .cue podaje niemożliwe miejsce ścieżki: %1")
                                     .arg(index.captured(0).trimmed()));
        }
        return (parts[0] * 60 + parts[1]) * 75 + parts[2];
    };
    QString file;
    QString mode;
    qint64 previousSize = 0; // of the track before, in the same file
    // Sheets made on the original platform are Windows-1250, newer ones UTF-8.
    for (const QString& line : decodeText(bytes).split(u'\n')) {
        if (const QRegularExpressionMatch m = fileLine.match(line); m.hasMatch()) {
            file = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            mode.clear();
            previousSize = 0;
        } else if (const QRegularExpressionMatch t = trackLine.match(line); t.hasMatch()) {
            mode = t.captured(1).toUpper();
        } else if (const QRegularExpressionMatch i = indexLine.match(line); i.hasMatch() && !file.isEmpty()) {
            qint64 sectorSize = 0;
            qint64 dataOffset = 0;
            if (mode == u"MODE1/2048" || mode == u"MODE2/2048")
                sectorSize = discSectorSize;
            else if (mode == u"MODE1/2352")
                std::tie(sectorSize, dataOffset) = std::pair<qint64, qint64>(rawSectorSize, 16);
            else if (mode == u"MODE2/2352")
                std::tie(sectorSize, dataOffset) = std::pair<qint64, qint64>(rawSectorSize, 24);
            else if (mode == u"MODE2/2336")
                std::tie(sectorSize, dataOffset) = std::pair<qint64, qint64>(mode2SectorSize, 8);
            const qint64 frames = framesOf(i);
            if (sectorSize == 0) {
                previousSize = rawSectorSize;
                continue;
            }
            // Names in sheets made on the original platform may differ from the file's in case.
            const QString folder = QFileInfo(cueFileName).absolutePath();
            const QString name = QString(file).replace(u'\\', u'/');
            const std::optional<QString> found = QDir::isAbsolutePath(name)
                ? std::optional<QString>(name)
                : findEntryIgnoringCase(folder, name.section(u'/', -1));
            if (!found)
                throw ImageError(QStringLiteral("nie ma pliku %1, który wskazuje arkusz .cue").arg(file));
            return { *found, { frames * (previousSize ? previousSize : sectorSize), sectorSize, dataOffset } };
        }
    }
    throw ImageError(QStringLiteral("w arkuszu .cue nie ma ścieżki z danymi"));
}

// The sheet beside a .bin or .img of the same name, when there is one.
std::optional<QString> sheetBeside(const QString& fileName)
{
    const QFileInfo info(fileName);
    return findEntryIgnoringCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".cue"));
}

QString lowerSuffix(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

// A path's names, upper-cased, without a ";1" version or a lone trailing dot, joined by "/".
QString comparablePath(QString path)
{
    path.replace(u'\\', u'/');
    if (path.size() >= 2 && path[1] == u':')
        path.remove(0, 2);
    static const QRegularExpression version(QStringLiteral(";\\d*$"));
    QStringList names;
    for (QString name : path.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        name.remove(version);
        if (name.endsWith(u'.') && name.size() > 1)
            name.chop(1);
        names << name.toUpper();
    }
    return names.join(u'/');
}

} // namespace

class DiscImage::Sectors {
public:
    Sectors(std::unique_ptr<ImageFile> file, TrackLayout layout)
        : file_(std::move(file))
        , layout_(layout)
    {
        const qint64 inFile = (file_->size() - layout_.start) / layout_.sectorSize;
        count_ = layout_.sectors < 0 ? inFile : std::min(inFile, layout_.sectors);
        count_ = std::max<qint64>(count_, 0);
    }

    qint64 count() const { return count_; }
    const TrackLayout& layout() const { return layout_; }

    bool read(qint64 sector, unsigned char* bytes) const
    {
        if (sector < 0 || sector >= count_)
            return false;
        return file_->read(layout_.start + sector * layout_.sectorSize + layout_.dataOffset, bytes, discSectorSize);
    }

    // Several sectors at once where they lie side by side in the file.
    bool read(qint64 first, qint64 sectors, unsigned char* bytes) const
    {
        if (first < 0 || sectors < 0 || first + sectors > count_)
            return false;
        if (layout_.sectorSize == discSectorSize)
            return file_->read(layout_.start + first * discSectorSize, bytes, sectors * discSectorSize);
        for (qint64 i = 0; i < sectors; ++i)
            if (!read(first + i, bytes + i * discSectorSize))
                return false;
        return true;
    }

private:
    std::unique_ptr<ImageFile> file_;
    TrackLayout layout_;
    qint64 count_ = 0;
};

namespace {

// libarchive's functions, taken from the library at the first image whose files are read. Linked
// into the program, it would be loaded with its XML, compression and ACL libraries at every start,
// a millisecond and a half of it, for a window that most starts never open.
struct Archive {
    decltype(&::archive_read_new) readNew = nullptr;
    decltype(&::archive_read_free) readFree = nullptr;
    decltype(&::archive_read_support_format_iso9660) supportIso9660 = nullptr;
    decltype(&::archive_read_set_format_option) setFormatOption = nullptr;
    decltype(&::archive_read_set_callback_data) setCallbackData = nullptr;
    decltype(&::archive_read_set_read_callback) setReadCallback = nullptr;
    decltype(&::archive_read_set_skip_callback) setSkipCallback = nullptr;
    decltype(&::archive_read_set_seek_callback) setSeekCallback = nullptr;
    decltype(&::archive_read_open1) open = nullptr;
    decltype(&::archive_read_next_header) nextHeader = nullptr;
    decltype(&::archive_read_data) readData = nullptr;
    decltype(&::archive_error_string) errorString = nullptr;
    decltype(&::archive_set_error) setError = nullptr;
    decltype(&::archive_entry_filetype) entryFileType = nullptr;
    decltype(&::archive_entry_pathname) entryPathName = nullptr;
    decltype(&::archive_entry_pathname_utf8) entryPathNameUtf8 = nullptr;
    decltype(&::archive_entry_size) entrySize = nullptr;

    // Throws ImageError when the library or one of its functions is missing.
    static const Archive& loaded()
    {
        static const std::optional<Archive> archive = load();
        if (!archive)
            throw ImageError(QStringLiteral("brak biblioteki libarchive, która czyta system plików obrazu"));
        return *archive;
    }

private:
    static std::optional<Archive> load()
    {
        // The library stays loaded once it is, for the rest of the program.
        QLibrary library(QStringLiteral("archive"), 13);
        Archive archive;
        bool complete = true;
        const auto take = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            complete = complete && function;
        };
        take(archive.readNew, "archive_read_new");
        take(archive.readFree, "archive_read_free");
        take(archive.supportIso9660, "archive_read_support_format_iso9660");
        take(archive.setFormatOption, "archive_read_set_format_option");
        take(archive.setCallbackData, "archive_read_set_callback_data");
        take(archive.setReadCallback, "archive_read_set_read_callback");
        take(archive.setSkipCallback, "archive_read_set_skip_callback");
        take(archive.setSeekCallback, "archive_read_set_seek_callback");
        take(archive.open, "archive_read_open1");
        take(archive.nextHeader, "archive_read_next_header");
        take(archive.readData, "archive_read_data");
        take(archive.errorString, "archive_error_string");
        take(archive.setError, "archive_set_error");
        take(archive.entryFileType, "archive_entry_filetype");
        take(archive.entryPathName, "archive_entry_pathname");
        take(archive.entryPathNameUtf8, "archive_entry_pathname_utf8");
        take(archive.entrySize, "archive_entry_size");
        if (!complete)
            return std::nullopt;
        return archive;
    }
};

// The image's sectors as one stream of bytes for libarchive, which reads, skips and seeks in it.
struct SectorStream {
    const Archive& library;
    const DiscImage::Sectors& sectors;
    qint64 position = 0;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(sectorsPerRead * discSectorSize);

    qint64 size() const { return sectors.count() * discSectorSize; }

    static la_ssize_t read(archive* a, void* data, const void** block)
    {
        auto& stream = *static_cast<SectorStream*>(data);
        if (stream.position >= stream.size())
            return 0;
        const qint64 first = stream.position / discSectorSize;
        const qint64 count = std::min(sectorsPerRead, stream.sectors.count() - first);
        if (!stream.sectors.read(first, count, stream.buffer.data())) {
            stream.library.setError(a, EIO, "cannot read sector %lld", static_cast<long long>(first));
            return ARCHIVE_FATAL;
        }
        const qint64 skip = stream.position - first * discSectorSize;
        *block = stream.buffer.data() + skip;
        const qint64 given = count * discSectorSize - skip;
        stream.position += given;
        return static_cast<la_ssize_t>(given);
    }

    static la_int64_t skip(archive*, void* data, la_int64_t request)
    {
        auto& stream = *static_cast<SectorStream*>(data);
        const qint64 skipped = std::clamp<qint64>(request, 0, stream.size() - stream.position);
        stream.position += skipped;
        return skipped;
    }

    static la_int64_t seek(archive*, void* data, la_int64_t offset, int whence)
    {
        auto& stream = *static_cast<SectorStream*>(data);
        qint64 target = offset;
        if (whence == SEEK_CUR)
            target += stream.position;
        else if (whence == SEEK_END)
            target += stream.size();
        if (target < 0)
            return ARCHIVE_FATAL;
        stream.position = std::min(target, stream.size());
        return stream.position;
    }
};

struct ArchiveCloser {
    const Archive* library;
    void operator()(archive* a) const { library->readFree(a); }
};

ImageError damaged(const Archive& library, archive* a)
{
    const char* reason = library.errorString(a);
    return ImageError(QStringLiteral("system plików obrazu jest uszkodzony: %1")
                          .arg(reason ? QString::fromUtf8(reason) : QStringLiteral("błąd odczytu")));
}

} // namespace

DiscImage::DiscImage(const QString& fileName)
    : fileName_(fileName)
{
    auto file = std::make_unique<ImageFile>(fileName);
    std::optional<TrackLayout> layout;
    const QString suffix = lowerSuffix(fileName);
    std::optional<QString> sheet;
    if (suffix == u"cue")
        sheet = fileName;
    else if (suffix == u"bin" || suffix == u"img")
        sheet = sheetBeside(fileName);
    if (sheet) {
        const ImageFile cue(*sheet);
        const CueTrack track = cueTrack(*sheet, cue);
        file = std::make_unique<ImageFile>(track.binFile);
        layout = track.layout;
    } else if (suffix == u"nrg") {
        layout = neroLayout(*file);
        if (!layout)
            throw ImageError(QStringLiteral("to nie jest obraz Nero albo jest on ucięty"));
    } else {
        layout = sniffedLayout(*file);
    }
    if (!layout)
        throw ImageError(QStringLiteral("to nie jest obraz płyty: nie ma w nim systemu plików ISO 9660 ani UDF"));
    sectors_ = std::make_unique<Sectors>(std::move(file), *layout);

    const std::optional<DiscVolume> volume
        = discVolume([this](qint64 sector, DiscSector& bytes) { return sectors_->read(sector, bytes.data()); });
    if (!volume)
        throw ImageError(
            QStringLiteral("nie można odczytać opisu woluminu: obraz jest ucięty albo to nie obraz płyty"));
    label_ = volume->label;
    serial_ = volume->serial;
}

DiscImage::~DiscImage() = default;

QString DiscImage::fileName() const
{
    return fileName_;
}

QString DiscImage::label() const
{
    return label_;
}

quint32 DiscImage::serial() const
{
    return serial_;
}

std::optional<qint64> DiscImage::mountOffset() const
{
    const TrackLayout& layout = sectors_->layout();
    if (layout.sectorSize != discSectorSize)
        return std::nullopt;
    return layout.start;
}

std::optional<ImageFileFound> DiscImage::firstFile(const QStringList& windowsPaths, qint64 largest) const
{
    QStringList wanted;
    for (const QString& path : windowsPaths)
        wanted << comparablePath(path);

    const Archive& library = Archive::loaded();
    std::unique_ptr<archive, ArchiveCloser> a(library.readNew(), ArchiveCloser { &library });
    if (!a)
        throw ImageError(QStringLiteral("brak pamięci"));
    SectorStream stream { library, *sectors_ };
    library.supportIso9660(a.get());
    // Names as the original platform sees them: Joliet's where the disc has them, never Rock Ridge's.
    library.setFormatOption(a.get(), "iso9660", "rockridge", nullptr);
    library.setCallbackData(a.get(), &stream);
    library.setReadCallback(a.get(), &SectorStream::read);
    library.setSkipCallback(a.get(), &SectorStream::skip);
    library.setSeekCallback(a.get(), &SectorStream::seek);
    if (library.open(a.get()) != ARCHIVE_OK) {
        // Only UDF: libarchive reads the ISO 9660 side of a disc and nothing else.
        DiscSector sector {};
        if (sectors_->read(firstDescriptor, sector.data()) && std::memcmp(sector.data() + 1, "BEA01", 5) == 0)
            throw ImageError(QStringLiteral("płyta ma tylko system plików UDF, którego program z obrazu nie czyta"));
        throw damaged(library, a.get());
    }

    // On some broken records libarchive starts the tree over and over without end. A sound tree
    // never names one entry twice, so a name seen again is that damage; and every entry of a sound
    // tree has a record of its own, at least 34 bytes of the image, so more entries than the image
    // can hold is damage too, whatever its pattern.
    const qint64 mostEntries = stream.size() / smallestDirectoryRecord + 1;
    qint64 entries = 0;
    std::unordered_set<std::string> namesSeen;
    std::optional<ImageFileFound> best;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = library.nextHeader(a.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            throw damaged(library, a.get());
        if (++entries > mostEntries)
            throw ImageError(
                QStringLiteral("system plików obrazu jest uszkodzony: więcej wpisów, niż obraz może pomieścić"));
        if (const char* raw = library.entryPathName(entry); raw && !namesSeen.emplace(raw).second)
            throw ImageError(QStringLiteral("system plików obrazu jest uszkodzony: wpis %1 powtarza się bez końca")
                                 .arg(QString::fromLocal8Bit(raw)));
        if (library.entryFileType(entry) != AE_IFREG)
            continue;
        const char* utf8 = library.entryPathNameUtf8(entry);
        const char* plain = utf8 ? utf8 : library.entryPathName(entry);
        if (!plain)
            continue;
        const QString name = comparablePath(utf8 ? QString::fromUtf8(plain) : QString::fromLocal8Bit(plain));
        const int index = static_cast<int>(wanted.indexOf(name));
        if (index < 0 || (best && best->index <= index))
            continue;
        const la_int64_t size = library.entrySize(entry);
        if (size > largest)
            throw ImageError(QStringLiteral("plik %1 na obrazie ma %2 bajtów, więcej niż można odczytać")
                                 .arg(windowsPaths[index])
                                 .arg(size));
        QByteArray bytes(static_cast<qsizetype>(std::max<la_int64_t>(size, 0)), '\0');
        qsizetype done = 0;
        while (done < bytes.size()) {
            const la_ssize_t got = library.readData(a.get(), bytes.data() + done, std::size_t(bytes.size() - done));
            if (got < 0)
                throw damaged(library, a.get());
            if (got == 0)
                break;
            done += got;
        }
        if (done != bytes.size())
            throw ImageError(QStringLiteral("plik %1 na obrazie jest ucięty").arg(windowsPaths[index]));
        best = ImageFileFound { index, bytes };
        if (index == 0)
            break;
    }
    return best;
}

bool DiscImage::isImageFileName(const QString& fileName)
{
    static const QStringList suffixes { QStringLiteral("iso"), QStringLiteral("bin"), QStringLiteral("img"),
        QStringLiteral("nrg"), QStringLiteral("cue") };
    return suffixes.contains(lowerSuffix(fileName));
}

QStringList DiscImage::imagesInFolder(const QString& folder)
{
    QStringList images;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isImageFileName(path))
            continue;
        const QString suffix = lowerSuffix(path);
        if ((suffix == u"bin" || suffix == u"img") && sheetBeside(path))
            continue;
        images << path;
    }
    images.sort();
    return images;
}

} // namespace platform
