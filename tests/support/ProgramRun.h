// One of our command-line programs run as a user runs it: its exit code and what it printed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing {

struct ProgramRun {
    int exitCode; // -1 when it did not end by itself within two minutes, or crashed
    QString out;
    QString err;
};

inline ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return { -1, {}, {} };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

} // namespace testing
