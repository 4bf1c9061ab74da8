/*
 * Each recorder installs itself, or for the beep a counting handler, with the platform's setter
 * when constructed and clears that setter when destroyed, so its calls are recorded only while it
 * is in scope. The calls are appended to public lists and counters that the test reads afterwards.
 */
#include "support/RecordingServices.h"

#include "platform/Errors.h"
#include "platform/system/Beep.h"

namespace testing {

RecordingBeep::RecordingBeep()
{
    platform::setBeepHandler([this] { ++beeps; });
}

RecordingBeep::~RecordingBeep()
{
    platform::setBeepHandler({});
}

RecordingSession::RecordingSession()
{
    platform::setSessionService(this);
}

RecordingSession::~RecordingSession()
{
    platform::setSessionService(nullptr);
}

bool RecordingSession::requestLogOff()
{
    ++logOffRequests;
    return true;
}

RecordingMediaOutput::RecordingMediaOutput()
{
    platform::setMediaOutput(this);
}

RecordingMediaOutput::~RecordingMediaOutput()
{
    platform::setMediaOutput(nullptr);
}

void RecordingMediaOutput::load(platform::MediaDeviceType type, const QString& fileName)
{
    // A non-empty loadFailure throws before anything is recorded, so a failed load leaves loaded
    // unchanged.
    if (!loadFailure.isEmpty())
        throw platform::MediaError(loadFailure);
    loaded.append({ type, fileName });
}

void RecordingMediaOutput::play(platform::MediaDeviceType type, const QString& fileName)
{
    played.append({ type, fileName });
}

RecordingShellStart::RecordingShellStart()
{
    platform::setShellStartService(this);
}

RecordingShellStart::~RecordingShellStart()
{
    platform::setShellStartService(nullptr);
}

bool RecordingShellStart::startFile(
    const QString& file, const QString& parameters, const QString& directory, int showCommand)
{
    started.append({ file, parameters, directory, showCommand });
    // The call is recorded whatever succeeds says.
    return succeeds;
}

} // namespace testing
