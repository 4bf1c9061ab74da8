// Arbitrary bytes as a disc image: opening it, its label and serial and the lookup of a menu file
// never crash, hang or take more memory than the file asks for; whatever cannot be read ends in
// ImageError. The first byte picks the kind: the bytes after the system area of an .iso, the same
// wrapped in raw CD sectors, a whole .nrg, a .cue sheet beside a small raw image, or a whole file
// taken for an .iso.
#include "platform/images/DiscImage.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 systemArea = 16 * 2048;

void write(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray rawSectors(const QByteArray& logical)
{
    QByteArray raw;
    for (qsizetype at = 0; at < logical.size(); at += 2048) {
        QByteArray frame(2352, '\0');
        frame.replace(1, 10, QByteArray(10, '\xff'));
        frame[15] = 1;
        frame.replace(16, 2048, logical.mid(at, 2048).leftJustified(2048, '\0'));
        raw += frame;
    }
    return raw;
}

struct Folder {
    Folder()
    {
        QByteArray descriptors(systemArea, '\0');
        QByteArray primary(2048, '\0');
        primary[0] = 1;
        primary.replace(1, 5, "CD001");
        QByteArray terminator(2048, '\0');
        terminator[0] = static_cast<char>(255);
        terminator.replace(1, 5, "CD001");
        write(dir.filePath(QStringLiteral("disc.bin")), rawSectors(descriptors + primary + terminator));
    }
    QTemporaryDir dir;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Folder folder;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QString image;
    switch (data[0] % 5) {
    case 0:
        image = folder.dir.filePath(QStringLiteral("disc.iso"));
        write(image, QByteArray(systemArea, '\0') + bytes);
        break;
    case 1:
        image = folder.dir.filePath(QStringLiteral("raw.img"));
        write(image, rawSectors(QByteArray(systemArea, '\0') + bytes));
        break;
    case 2:
        image = folder.dir.filePath(QStringLiteral("disc.nrg"));
        write(image, bytes);
        break;
    case 3:
        image = folder.dir.filePath(QStringLiteral("disc.cue"));
        write(image, bytes);
        break;
    default:
        image = folder.dir.filePath(QStringLiteral("whole.iso"));
        write(image, bytes);
        break;
    }
    try {
        const platform::DiscImage disc(image);
        if (disc.label().size() > 64)
            std::abort();
        const std::optional<platform::ImageFileFound> found = disc.firstFile(
            { QStringLiteral("\\ZTR_MENU\\ZTR_MENU.INW"), QStringLiteral("\\ztr_menu\\ztr_menu.ini") }, 65536);
        if (found && (found->index < 0 || found->index > 1 || found->bytes.size() > 65536))
            std::abort();
    } catch (const platform::ImageError& error) {
        if (error.message().isEmpty())
            std::abort();
    }
    return 0;
}
