/*
 * Opens a named file read-only without blocking and learns its kind and size from fstat before any
 * byte is read; reads then use pread at explicit offsets, so no file position is shared. A failed
 * open or fstat keeps its errno, and every kind check then answers false.
 */
#include "platform/files/ReadableFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadableFile::ReadableFile(const QString& fileName)
{
    // O_NONBLOCK keeps open() from waiting on a pipe with no writer.
    descriptor_ = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) {
        openError_ = errno;
        return;
    }
    struct stat status { };
    if (::fstat(descriptor_, &status) != 0) {
        statusError_ = errno;
        return;
    }
    mode_ = status.st_mode;
    size_ = status.st_size;
}

ReadableFile::~ReadableFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool ReadableFile::isRegular() const
{
    return isOpen() && S_ISREG(mode_);
}

bool ReadableFile::isFolder() const
{
    return isOpen() && S_ISDIR(mode_);
}

bool ReadableFile::isBlockDevice() const
{
    return isOpen() && S_ISBLK(mode_);
}

qint64 ReadableFile::readSome(qint64 offset, void* buffer, qint64 count) const
{
    for (;;) {
        const ssize_t got = ::pread(descriptor_, buffer, static_cast<std::size_t>(count), static_cast<off_t>(offset));
        // Only a signal before any byte restarts the read; other errors return -1 with errno set.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool ReadableFile::read(qint64 offset, void* buffer, qint64 count) const
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    qint64 done = 0;
    while (done < count) {
        const qint64 got = readSome(offset + done, bytes + done, count - done);
        // Zero means the file ended early, so a file shorter than offset plus count gives false.
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

} // namespace platform
