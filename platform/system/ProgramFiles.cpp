#include "platform/system/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

QString programFolder(ProgramFolder kind)
{
    // From the executable's own path rather than the working folder, so that a program started
    // from the menu finds its files wherever the package put it.
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString root = kind == ProgramFolder::Data ? QStringLiteral("share") : QStringLiteral(PLATFORM_MODULE_DIR);
    return QDir::cleanPath(
        executable.absolutePath() + QStringLiteral("/../") + root + u'/' + executable.fileName().toLower());
}

QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString& error)
{
    // The module stays loaded once it is: what it made may outlive this library object.
    QLibrary module(QDir(programFolder(ProgramFolder::Modules)).filePath(name));
    const QFunctionPointer function = module.resolve(symbol);
    if (!function)
        error = module.errorString();
    return function;
}

} // namespace platform
