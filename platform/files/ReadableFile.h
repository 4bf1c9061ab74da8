// A file that a user names, opened for reading at any offset. Opening never blocks, since a pipe
// with no writer would hold open() itself for ever; what kind of file it is, is known before a
// byte is read, so that callers take only regular files (or block devices), and never a pipe
// that could block or a device such as /dev/zero that never ends.
#pragma once

#include <QString>
#include <sys/types.h>

namespace platform {

class ReadableFile {
public:
    explicit ReadableFile(const QString& fileName);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The errno of open(), or 0 when the file opened.
    int openError() const { return openError_; }
    // The errno of asking the open file for its kind and size, or 0.
    int statusError() const { return statusError_; }
    bool isOpen() const { return openError_ == 0 && statusError_ == 0; }

    bool isRegular() const;
    bool isFolder() const;
    bool isBlockDevice() const;
    // What the file system says the file holds; files in /proc say they hold nothing.
    qint64 size() const { return size_; }

    // Reads up to `count` bytes from `offset`: how many were read, 0 at the end, -1 on an error.
    qint64 readSome(qint64 offset, void* buffer, qint64 count) const;
    // Fills `count` bytes from `offset`; false unless every byte was there to read.
    bool read(qint64 offset, void* buffer, qint64 count) const;

private:
    int descriptor_ = -1;
    int openError_ = 0;
    int statusError_ = 0;
    mode_t mode_ = 0;
    qint64 size_ = 0;
};

} // namespace platform
