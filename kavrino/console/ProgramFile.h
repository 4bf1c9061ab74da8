// Programs as text files: the lines confirmed in a run, written one a line, and read back to run
// again. A file is read as the text editor reads its files (UTF-8 or Windows-1250), and refused
// with a message the learner can act on when it is missing, not a plain file, too large, not
// readable or not text at all.
#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QStringList>

namespace kavrino {

// Why a program file was refused, in words for the learner.
class ProgramFileError : public platform::Error {
public:
    using platform::Error::Error;
};

// The lines of a program text: one a line, any line-break convention, a final line break ending
// the last line rather than starting an empty one.
QStringList programLines(const QString& text);

QStringList readProgramFile(const QString& fileName);

// The name a program is saved under: ".txt" added when the name has no extension.
QString programFileName(const QString& fileName);
// Writes the lines, each ended by a line break, as UTF-8; throws as platform::writeTextFile does.
void writeProgramFile(const QString& fileName, const QStringList& lines);

} // namespace kavrino
