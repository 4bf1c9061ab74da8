#include "platform/files/FileReading.h"

#include "platform/Errors.h"
#include "platform/files/ReadableFile.h"

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

QString largeText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes % mebibyte == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Reads up to `count` bytes of a regular file; `whole` refuses a file with more.
QByteArray readRegularFile(const QString& fileName, qint64 count, bool whole)
{
    const ReadableFile file(fileName);
    if (!file.isOpen())
        throw FileOpenError(fileName, qt_error_string(file.openError() ? file.openError() : file.statusError()));
    if (file.isFolder())
        throw FileOpenError(fileName, qt_error_string(EISDIR));
    if (!file.isRegular())
        throw FileOpenError(fileName, QStringLiteral("It is not a regular file"));
    if (whole && file.size() > count)
        throw FileOpenError(fileName, QStringLiteral("It is larger than %1").arg(largeText(count)));

    // Room for what the file says it holds and one byte more, to see its end; a file may grow
    // while it is read, and some (in /proc) say they hold nothing.
    const qint64 wanted = whole ? count + 1 : count;
    QByteArray data;
    data.resize(static_cast<qsizetype>(std::min<qint64>(wanted, std::max<qint64>(file.size() + 1, 4096))));
    qint64 done = 0;
    while (done < wanted) {
        if (done == data.size())
            data.resize(static_cast<qsizetype>(std::min<qint64>(wanted, done * 2)));
        const qint64 got = file.readSome(done, data.data() + done, data.size() - done);
        if (got < 0)
            throw FileOpenError(fileName, qt_error_string(errno));
        if (got == 0)
            break;
        done += got;
    }
    if (whole && done > count)
        throw FileOpenError(fileName, QStringLiteral("It is larger than %1").arg(largeText(count)));
    data.truncate(static_cast<qsizetype>(done));
    return data;
}

} // namespace

QByteArray readWholeFile(const QString& fileName, qint64 largest)
{
    return readRegularFile(fileName, largest, true);
}

QByteArray readFileStart(const QString& fileName, qint64 count)
{
    return readRegularFile(fileName, count, false);
}

} // namespace platform
