#include "platform/system/FontConfigurationPreload.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace platform {

namespace {

// Joined at the latest when the program ends, so that no thread is left running then.
struct Preload {
    std::thread reader;
    ~Preload()
    {
        if (reader.joinable())
            reader.join();
    }
} preload;

} // namespace

void preloadFontConfiguration()
{
    // Qt's font database asks for the same configuration later and finds it loaded. Were the two
    // to ask at once, fontconfig would keep one of the two and drop the other: nothing is lost.
    if (!preload.reader.joinable())
        preload.reader = std::thread([] { FcInit(); });
}

void waitForFontConfiguration()
{
    if (preload.reader.joinable())
        preload.reader.join();
}

} // namespace platform
