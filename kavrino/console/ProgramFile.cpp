/*
 * Turns program files into lines and back. readProgramFile checks a file in a fixed order: it must
 * exist, be a plain file, be within the size limit and be readable. It then reads and decodes the
 * file with the platform helpers and refuses text with control characters, throwing each refusal
 * as a ProgramFileError that names the file. writeProgramFile puts a break after every line, and
 * programLines splits text on any break convention and drops one final break. So lines without
 * breaks of their own, such as ["a", ""], are written as "a\n\n" and split back into ["a", ""].
 */
#include "kavrino/console/ProgramFile.h"

#include "platform/files/FileReading.h"
#include "platform/files/TextFile.h"

#include <QFileInfo>
#include <algorithm>

namespace kavrino {

namespace {

QString quoted(const QString& fileName)
{
    // Every refusal below names the file through this helper, so all of them quote it the same
    // way.
    return QStringLiteral("„%1”").arg(fileName);
}

} // namespace

QStringList programLines(const QString& text)
{
    QString normalised = text;
    // CRLF is replaced before lone CR; the other order would turn each "\r\n" into two breaks and
    // put an empty line between every pair.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // An empty text is no lines rather than one empty line, because splitting "" gives [""].
    if (normalised.isEmpty())
        return {};
    // Only one final break goes, so a deliberate empty last line stays: "a\n\n" gives ["a", ""].
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    return normalised.split(u'\n');
}

QStringList readProgramFile(const QString& fileName)
{
    // Asked before reading, so that each refusal can say what is wrong in the learner's words.
    const QFileInfo info(fileName);
    if (!info.exists())
        throw ProgramFileError(QStringLiteral("Nie ma pliku %1.").arg(quoted(fileName)));
    if (!info.isFile())
        throw ProgramFileError(QStringLiteral("%1 nie jest zwykłym plikiem, więc nie można z niego wykonać poleceń.")
                                   .arg(quoted(fileName)));
    // The size comes from the file's metadata, so a file over the limit is refused without being
    // read; the limit is shown in whole megabytes by dividing bytes by 1024*1024.
    if (info.size() > platform::largestTextFile)
        throw ProgramFileError(
            QStringLiteral("Plik %1 jest za duży: polecenia można wykonać z pliku mającego do %2 MB.")
                .arg(quoted(fileName))
                .arg(platform::largestTextFile / (1024 * 1024)));

    if (!info.isReadable())
        throw ProgramFileError(
            QStringLiteral("Nie można odczytać pliku %1: brak uprawnień do jego odczytu.").arg(quoted(fileName)));

    QByteArray bytes;
    try {
        bytes = platform::readWholeFile(fileName, platform::largestTextFile);
    } catch (const platform::Error& error) {
        throw ProgramFileError(
            QStringLiteral("Nie można odczytać pliku %1 (%2).").arg(quoted(fileName), error.message()));
    }
    // Read as the text editor reads its files, and refused where the editor would refuse it.
    const QString text = platform::decodeText(bytes);
    // A single control character, as platform::isControlInText judges it, refuses the whole file
    // rather than being dropped.
    if (std::any_of(text.cbegin(), text.cend(), platform::isControlInText))
        throw ProgramFileError(
            QStringLiteral("Plik %1 nie jest plikiem tekstowym z poleceniami.").arg(quoted(fileName)));
    return programLines(text);
}

QString programFileName(const QString& fileName)
{
    // Only a name with no suffix at all gets ".txt": "prog" becomes "prog.txt" and "prog.bas"
    // stays. The suffix is taken from the file name alone, so "dir.v2/prog" also gets one.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".txt") : fileName;
}

void writeProgramFile(const QString& fileName, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    platform::writeTextFile(fileName, text);
}

} // namespace kavrino
