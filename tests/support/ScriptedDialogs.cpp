/*
 * Every dialog call goes through record, which stores what would have been shown and, when modal
 * windows are on, briefly runs a real empty QDialog. The answer then comes from that call's own
 * queue through takeFront, and an empty queue gives the cancel value. The open, save, picture and
 * folder dialogs all go through fileDialog and share one queue, so their answers are used in the
 * order those dialogs open, whatever their kind.
 */
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace testing {

namespace {

// Pops the oldest scripted answer. An empty queue returns fallback converted to T, such as false
// for a yes/no question or an empty optional for a file, so an unscripted dialog reads as
// cancelled.
template <typename T, typename Fallback> T takeFront(std::deque<T>& queue, Fallback fallback)
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    platform::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::setDialogService(nullptr);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const ShownDialog& dialog : shown_)
        if (dialog.kind == ShownDialog::Kind::Message)
            texts << dialog.text;
    return texts;
}

// Only message boxes with the Error icon count; yes/no questions with that icon are left out.
QStringList ScriptedDialogs::errors() const
{
    QStringList texts;
    for (const ShownDialog& dialog : shown_)
        if (dialog.kind == ShownDialog::Kind::Message && dialog.icon == platform::MessageIcon::Error)
            texts << dialog.text;
    return texts;
}

void ScriptedDialogs::record(ShownDialog dialog)
{
    shown_.append(std::move(dialog));
    if (!modalWindows_)
        return;
    // The window is parented to the owner's window, so activation moves away from the
    // application's window.
    const platform::DialogOwner owner;
    QDialog window(owner.window());
    window.setWindowTitle(shown_.constLast().caption);
    window.resize(240, 120);
    QElapsedTimer open;
    open.start();
    QTimer poll;
    // Polled every 10 ms. The window closes once the window system has made it active, or after at
    // most about two seconds if it never becomes active, so a test cannot hang on a window that is
    // never activated.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.isActiveWindow() || open.elapsed() > 2000)
            window.accept();
    });
    poll.start(10);
    // exec runs a nested event loop, so other queued events and timers can run before the caller
    // gets its answer.
    window.exec();
}

int ScriptedDialogs::count(ShownDialog::Kind kind) const
{
    return static_cast<int>(
        std::count_if(shown_.begin(), shown_.end(), [kind](const ShownDialog& dialog) { return dialog.kind == kind; }));
}

void ScriptedDialogs::showMessage(const QString& caption, const QString& text, platform::MessageIcon icon)
{
    record({ ShownDialog::Kind::Message, caption, text, icon, {} });
}

bool ScriptedDialogs::askYesNo(const QString& caption, const QString& text, platform::MessageIcon icon)
{
    record({ ShownDialog::Kind::YesNo, caption, text, icon, {} });
    return takeFront(yesNo_, false);
}

std::optional<QString> ScriptedDialogs::fileDialog(ShownDialog::Kind kind, const platform::FileDialogOptions& options)
{
    record({ kind, options.title, {}, platform::MessageIcon::None, options });
    return takeFront(files_, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::openFile(const platform::FileDialogOptions& options)
{
    return fileDialog(ShownDialog::Kind::OpenFile, options);
}

std::optional<QString> ScriptedDialogs::saveFile(const platform::FileDialogOptions& options)
{
    return fileDialog(ShownDialog::Kind::SaveFile, options);
}

std::optional<QString> ScriptedDialogs::openPicture(const platform::FileDialogOptions& options)
{
    return fileDialog(ShownDialog::Kind::OpenPicture, options);
}

std::optional<QString> ScriptedDialogs::savePicture(const platform::FileDialogOptions& options)
{
    return fileDialog(ShownDialog::Kind::SavePicture, options);
}

QStringList ScriptedDialogs::openFiles(const platform::FileDialogOptions& options)
{
    record({ ShownDialog::Kind::OpenFiles, options.title, {}, platform::MessageIcon::None, options });
    // Choosing several files has its own queue; an unscripted choice answers an empty list.
    return takeFront(fileLists_, QStringList());
}

std::optional<QString> ScriptedDialogs::chooseFolder(const platform::FileDialogOptions& options)
{
    return fileDialog(ShownDialog::Kind::Folder, options);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor&)
{
    record({ ShownDialog::Kind::Color, {}, {}, platform::MessageIcon::None, {} });
    return takeFront(colors_, std::optional<QColor>());
}

std::optional<platform::FontChoice> ScriptedDialogs::chooseFont(const platform::FontChoice&)
{
    record({ ShownDialog::Kind::Font, {}, {}, platform::MessageIcon::None, {} });
    return takeFront(fonts_, std::optional<platform::FontChoice>());
}

bool ScriptedDialogs::choosePrinter(platform::Printer&)
{
    record({ ShownDialog::Kind::Printer, {}, {}, platform::MessageIcon::None, {} });
    return takeFront(printers_, false);
}

} // namespace testing
