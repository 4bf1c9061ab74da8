// Mounting a disc image read-only the way the desktop's file managers do it, through the UDisks2
// service on the system bus: a loop device set up over the image, then its file system mounted
// where UDisks2 chooses. Nothing here needs root; the service decides who may. Tests install a
// mounter of their own, or run a stand-in of the service on a private bus.
#pragma once

#include "platform/Errors.h"

#include <QString>

namespace platform {

// A mount that failed; the message says why, for the user.
class ImageMountError : public Error {
public:
    using Error::Error;
};

class ImageMounter {
public:
    virtual ~ImageMounter() = default;
    // Mounts the file system that starts `offset` bytes into `image`; returns the folder it is
    // mounted on. Throws ImageMountError.
    virtual QString mountReadOnly(const QString& image, qint64 offset) = 0;
};

// The mounter in use: UDisks2's unless a test installed another.
ImageMounter& imageMounter();
// Installs `mounter` (not owned); nullptr restores UDisks2's.
void setImageMounter(ImageMounter* mounter);

// UDisks2 over the system bus (DBUS_SYSTEM_BUS_ADDRESS when set). How long it waits for the loop
// device's file system to be probed before mounting it.
class UDisksMounter : public ImageMounter {
public:
    QString mountReadOnly(const QString& image, qint64 offset) override;
};

} // namespace platform
