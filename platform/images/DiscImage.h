// A cover disc kept as an image file, read without mounting it: its label and serial as the
// original platform shows them for the disc in a drive, and the bytes of a file named by a Windows
// path. Images of 2048-byte sectors (.iso), raw CD images of 2352-byte sectors (.bin/.img, with or
// without a .cue sheet) and Nero's .nrg are read through one sector layer of our own; the ISO 9660
// file system on it, Joliet and Rock Ridge included, is libarchive's. No widgets, no program.
#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

// An image that cannot be read; the message is the reason, for the user.
class ImageError : public Error {
public:
    using Error::Error;
};

// A file found on an image: which of the asked paths it is and its bytes.
struct ImageFileFound {
    int index;
    QByteArray bytes;
};

class DiscImage {
public:
    // Opens the image and reads its volume; throws ImageError with the reason when it is not an
    // image that can be read (empty, cut short, a pipe or device, no file system on it, …).
    explicit DiscImage(const QString& fileName);
    ~DiscImage();
    DiscImage(const DiscImage&) = delete;
    DiscImage& operator=(const DiscImage&) = delete;

    QString fileName() const;
    QString label() const;
    quint32 serial() const;
    // Where in the file the 2048-byte sectors of the disc start, for an image the system can mount
    // through a loop device; nothing for raw CD sectors, which only a reader like this one can read.
    std::optional<qint64> mountOffset() const;

    // The first of `windowsPaths` ("\ZTR_MENU\MENU.INI" or "D:\ZTR_MENU\MENU.INI") that names a
    // file of the image, each name matched without regard to case and to a ";1" version; nothing
    // when none does. Throws ImageError when the file system is damaged or the file holds more
    // than `largest` bytes.
    std::optional<ImageFileFound> firstFile(const QStringList& windowsPaths, qint64 largest) const;

    // Whether a file name looks like one of the image kinds read here (by its extension).
    static bool isImageFileName(const QString& fileName);
    // The image files in `folder` and its subfolders, sorted by path; a .bin or .img is left out
    // where a .cue sheet of the same name stands beside it, as the sheet reads it. Links to
    // folders are not followed, so that a loop of links ends.
    static QStringList imagesInFolder(const QString& folder);

    class Sectors;

private:
    std::unique_ptr<Sectors> sectors_;
    QString fileName_;
    QString label_;
    quint32 serial_ = 0;
};

} // namespace platform
