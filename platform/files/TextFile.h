// Plain text files as a text pad reads and writes them: UTF-8, or Windows-1250 for files from the
// original platform, with any line-break convention read as "\n". Written as UTF-8 with "\n".
// It does not guess other encodings; bytes that are not UTF-8 are taken as Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The text of a file's bytes: UTF-8 (a leading byte-order mark dropped) when the bytes are valid
// UTF-8, Windows-1250 otherwise; "\r\n" and a lone "\r" become "\n".
QString decodeText(const QByteArray& bytes);

// Whether `character` is one no text file holds: a control character other than a tab, a line or
// page break and the old end-of-file mark, or DEL. A picture, an archive or a program opened by
// mistake has them within its first bytes. Decoded text keeps them as they were in its bytes.
inline bool isControlInText(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= 0x20 && code != 0x7f)
        return false;
    return code != u'\t' && code != u'\n' && code != u'\f' && code != 0x1a;
}

// Bytes in the Windows-1250 code page of the original platform, as they are, line breaks too.
QString decodeWindows1250(const QByteArray& bytes);

// The largest text file read: a text pad has no use for more, and a file that size must not fill
// the memory.
constexpr qint64 largestTextFile = 64 * 1024 * 1024;

// Throws FileOpenError with the reason when the file cannot be read, is not a regular file (a
// pipe, a device) or is larger than `largest` bytes.
QString readTextFile(const QString& fileName, qint64 largest = largestTextFile);

// Replaces the file's content as a whole: until the new text is safely written the old file
// stays as it was. Throws FileCreateError with the system's reason when that fails.
void writeTextFile(const QString& fileName, const QString& text);

} // namespace platform
