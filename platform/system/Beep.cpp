/*
 * Sends each beep to the handler last given to setBeepHandler, or to the application's bell while
 * that is empty.
 */
#include "platform/system/Beep.h"

#include <QApplication>

namespace platform {

namespace {
std::function<void()> installedHandler;
}

void beep()
{
    if (installedHandler)
        installedHandler();
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void()> handler)
{
    installedHandler = std::move(handler);
}

} // namespace platform
