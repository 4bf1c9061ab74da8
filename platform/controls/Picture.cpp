/*
 * Loads a picture by its file extension. Bitmaps and icons are decoded from the whole file, while
 * metafiles are only measured from their header and kept as bytes. Bitmaps are normalised to
 * opaque 32-bit RGB and lose their file bytes, since saving encodes them again as BMP. Icons and
 * metafiles keep their original bytes and are saved back unchanged. Kind, image, bytes and
 * metafile size together describe what the picture holds, and clear() returns it to empty, from
 * which saving writes nothing.
 */
#include "platform/controls/Picture.h"

#include "platform/Errors.h"
#include "platform/files/FileReading.h"
#include "platform/files/FileWriting.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// Qt refuses to decode an image of more than 256 MiB, so a larger file is never read whole.
constexpr qint64 largestPictureFile = 256 * 1024 * 1024;

QImage decode(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    // Decodes only as the format the extension named, so a file whose content is of another format
    // fails instead of loading.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

bool hasExtension(const QString& fileName, QStringView extension)
{
    return QFileInfo(fileName).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

template <typename T> T littleEndianAt(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<T>(data.constData() + offset);
}

// The size of the metafile in `data`, from its header: a placeable Windows metafile's box in its
// own units per inch, or an enhanced metafile's bounds in pixels. Nothing when neither header
// is there.
std::optional<QSize> metafileSize(const QByteArray& data)
{
    constexpr quint32 placeableKey = 0x9AC6CDD7;
    constexpr qsizetype placeableHeader = 22, windowsHeader = 18;
    // The placeable header is followed by the ordinary header, so both must fit before any field
    // is read.
    if (data.size() >= placeableHeader + windowsHeader && littleEndianAt<quint32>(data, 0) == placeableKey) {
        const int left = littleEndianAt<qint16>(data, 6), top = littleEndianAt<qint16>(data, 8);
        const int right = littleEndianAt<qint16>(data, 10), bottom = littleEndianAt<qint16>(data, 12);
        const int unitsPerInch = littleEndianAt<quint16>(data, 14);
        const quint16 type = littleEndianAt<quint16>(data, placeableHeader);
        const quint16 headerWords = littleEndianAt<quint16>(data, placeableHeader + 2);
        // A zero units-per-inch would divide by zero below. The type and the header length in
        // words, 9 for the 18-byte header, check that an ordinary metafile header follows.
        if (unitsPerInch == 0 || (type != 1 && type != 2) || headerWords != 9)
            return std::nullopt;
        // Scales to 96 per inch: a box 1440 units wide at 1440 units per inch gives 1440 * 96 /
        // 1440 = 96 pixels.
        return QSize(std::abs(right - left) * 96 / unitsPerInch, std::abs(bottom - top) * 96 / unitsPerInch);
    }
    constexpr quint32 headerRecord = 1, enhancedSignature = 0x464D4520; // " EMF"
    constexpr qsizetype enhancedHeader = 88;
    if (data.size() >= enhancedHeader && littleEndianAt<quint32>(data, 0) == headerRecord
        && littleEndianAt<quint32>(data, 40) == enhancedSignature) {
        const qint64 left = littleEndianAt<qint32>(data, 8), top = littleEndianAt<qint32>(data, 12);
        const qint64 right = littleEndianAt<qint32>(data, 16), bottom = littleEndianAt<qint32>(data, 20);
        // The enhanced bounds include both ends, hence the + 1, so left 0 and right 99 give 100.
        // The 64-bit difference and the clamp keep inverted or huge bounds between 0 and INT_MAX.
        const auto extent = [](qint64 from, qint64 to) { return int(std::clamp<qint64>(to - from + 1, 0, INT_MAX)); };
        return QSize(extent(left, right), extent(top, bottom));
    }
    return std::nullopt;
}

} // namespace

void Picture::loadFromFile(const QString& fileName)
{
    const bool isBitmap = hasExtension(fileName, u"bmp");
    const bool isIcon = hasExtension(fileName, u"ico");
    const bool isMetafile = hasExtension(fileName, u"wmf") || hasExtension(fileName, u"emf");
    if (!isBitmap && !isIcon && !isMetafile)
        throw InvalidGraphic::unknownExtension(QFileInfo(fileName).suffix());

    const QByteArray data = readWholeFile(fileName, largestPictureFile);
    if (isMetafile) {
        const std::optional<QSize> size = metafileSize(data);
        if (!size)
            throw InvalidGraphic(QStringLiteral("Metafile is not valid"));
        // The metafile is not drawn into image_; it is kept as its bytes along with the size from
        // its header.
        kind_ = Kind::Metafile;
        image_ = QImage();
        metafileSize_ = *size;
        file_ = data;
        return;
    }
    QImage image = decode(data, isBitmap ? "bmp" : "ico");
    // A null image is the reader's sign of failure, so any decoding error becomes InvalidGraphic.
    if (image.isNull())
        throw isBitmap ? InvalidGraphic::invalidBitmap() : InvalidGraphic(QStringLiteral("Icon image is not valid"));

    if (isBitmap) {
        // Bitmaps go through setBitmap for the common pixel format, which also drops the file
        // bytes.
        setBitmap(std::move(image));
    } else {
        kind_ = Kind::Icon;
        image_ = std::move(image);
        file_ = data;
    }
}

void Picture::saveToFile(const QString& fileName) const
{
    switch (kind_) {
    // An empty picture writes nothing and creates no file.
    case Kind::Empty: return;
    case Kind::Icon:
    // Written back byte for byte, as they were read.
    case Kind::Metafile: writeWholeFile(fileName, file_); return;
    case Kind::Bitmap: {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Encoded into memory first, so an encoding failure throws before the file is touched.
        if (!image_.save(&buffer, "BMP"))
            throw FileCreateError(fileName, QStringLiteral("The bitmap could not be encoded"));
        writeWholeFile(fileName, data);
        return;
    }
    }
}

void Picture::clear()
{
    kind_ = Kind::Empty;
    image_ = QImage();
    file_.clear();
}

void Picture::setBitmap(QImage bitmap)
{
    // One pixel format for every bitmap, so that drawing needs no case for each. What a bitmap
    // with an alpha channel leaves transparent shows the white of a fresh canvas.
    if (bitmap.hasAlphaChannel()) {
        QImage opaque(bitmap.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // Painting onto white composites the alpha away: a half-transparent black pixel comes out
        // mid grey.
        QPainter(&opaque).drawImage(0, 0, bitmap);
        bitmap = std::move(opaque);
    }
    // Converts only when the image is not already RGB32; the composited image above already is.
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    kind_ = Kind::Bitmap;
    image_ = std::move(bitmap);
    // Drops the bytes, since a bitmap is saved by encoding image_.
    file_.clear();
}

} // namespace platform
