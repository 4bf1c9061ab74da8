// Where a program finds the files installed with it. Installed, a program is <prefix>/bin/<file>;
// its data lie in <prefix>/share/<name>/ and its loadable modules in <prefix>/lib/<triplet>/<name>/
// (lib/<name>/ where the system has no multiarch triplet), <name> being its file name in lower
// case. The build tree lays out the same folders around the programs' own, so the same lookup
// serves both; the source tree is never looked at.
#pragma once

#include <QString>
#include <memory>

namespace platform {

enum class ProgramFolder { Data, Modules };

// The folder of the running program's files of that kind; it need not exist.
QString programFolder(ProgramFolder kind);

// The function `symbol` of the program's module `name` (as in lib<name>.so), the module loaded on
// first use; nullptr when the module or the function cannot be found, with the reason in `error`.
QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString& error);

// What the factory `symbol` of the module `name`, a function that takes nothing and returns a new
// Product, makes; nullptr, with the reason in `error`, when the module or the factory is missing.
template <typename Product>
std::unique_ptr<Product> makeInModule(const QString& name, const char* symbol, QString& error)
{
    using Factory = Product* (*)();
    const auto create = reinterpret_cast<Factory>(moduleFunction(name, symbol, error));
    return std::unique_ptr<Product>(create ? create() : nullptr);
}

} // namespace platform
