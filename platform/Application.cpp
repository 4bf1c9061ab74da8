#include "platform/Application.h"

#include "platform/ApplicationStyle.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/KeyboardConventions.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

namespace platform {

namespace {
QString helpFileName;
QString applicationTitle;

// Runs the message loop, taking no input, until the window has painted itself once, or a second
// has gone by for a window that is never shown (a start minimised, say).
void waitForFirstPaint(QWidget* window)
{
    QEventLoop loop;
    afterFirstPaint(window, &loop, [&loop] { loop.quit(); });
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Qt's own texts in Polish, whatever the desktop's language: the programs speak Polish only, and a
// file dialog or a text field's menu in English would be the one foreign thing in them. "qt_pl"
// brings in the translations of Qt's modules with it.
void useQtTranslations()
{
    // One per application object, however many platform applications a test makes.
    static QPointer<QTranslator> translator;
    if (translator)
        return;
    auto* polish = new QTranslator(qApp);
    if (!polish->load(QStringLiteral("qt_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete polish;
        return;
    }
    QCoreApplication::installTranslator(polish);
    translator = polish;
}

} // namespace

Application::Application()
{
    useQtTranslations();
    // Menus stay in their windows, where the layouts put them, rather than moving to a desktop's
    // global menu; and the start does not wait on the session bus to ask whether there is one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    useApplicationStyle();
    useKeyboardConventions();
    keepWindowsOnScreen();
}

Application::~Application()
{
    // Later windows may refer to earlier ones, so they go first.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
}

void Application::setTitle(const QString& title)
{
    // Not the display name: on X11 Qt appends that to every window caption ("K — Kavrino").
    applicationTitle = title;
    QCoreApplication::setApplicationName(title);
}

QString Application::title()
{
    return applicationTitle.isEmpty() ? QCoreApplication::applicationName() : applicationTitle;
}

void Application::setHelpFile(const QString& fileName)
{
    helpFileName = fileName;
}

QString Application::helpFile()
{
    return helpFileName;
}

void Application::prepareForWindows()
{
    waitForFontConfiguration();
    // Besides being the face the windows were laid out in, it spares the start a font: a widget
    // made before it takes its window's font (a line edit lays out its text as it is made) lays
    // out in a face already loaded rather than in the desktop's.
    if (forms_.empty())
        QApplication::setFont(defaultWindowFont());
}

QWidget* Application::mainForm() const
{
    return forms_.empty() ? nullptr : forms_.front();
}

void Application::adopt(QWidget* form)
{
    forms_.push_back(form);
}

int Application::run()
{
    QWidget* main = mainForm();
    if (main) {
        // Closing the main window ends the program even while other windows are open.
        main->setAttribute(Qt::WA_QuitOnClose, true);
        main->show();
    }
    doPendingWork();
    for (QWidget* form : forms_)
        if (form != main)
            form->setAttribute(Qt::WA_QuitOnClose, false);
    return QApplication::exec();
}

void Application::doPendingWork()
{
    if (pendingWork_.empty())
        return;
    if (QWidget* main = mainForm(); main && main->isVisible())
        waitForFirstPaint(main);
    // Each work may ask for more; that is done too.
    while (!pendingWork_.empty()) {
        const std::function<void()> work = std::move(pendingWork_.front());
        pendingWork_.erase(pendingWork_.begin());
        work();
    }
}

void Application::terminate()
{
    // Queued, so that the handler that asked finishes first.
    QTimer::singleShot(0, qApp, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}

} // namespace platform
