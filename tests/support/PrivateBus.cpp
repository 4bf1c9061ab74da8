/*
 * Runs a dbus-daemon of its own for a test. It is configured as a system bus listening in a
 * temporary folder, with a policy that lets any client own, send to and eavesdrop on any name. The
 * constructor stops at the first step that fails, and address_ is set only after the daemon has
 * printed its address. The destructor stops the daemon if it is still running.
 */
#include "support/PrivateBus.h"

#include "support/DiscImages.h"

#include <QFile>

namespace testing {

PrivateBus::PrivateBus()
{
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    const QByteArray text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig><type>system</type><listen>unix:dir="
        + dir_.path().toUtf8()
        + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
          "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n";
    if (!writeFile(config, text))
        return;
    const QString program = systemTool(QStringLiteral("dbus-daemon"));
    if (program.isEmpty())
        return;
    daemon_.start(program,
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!daemon_.waitForStarted(10000))
        return;
    // --print-address=1 writes the bus address to standard output. The loop waits up to 10 s at a
    // time until a whole line has arrived.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) { }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // The daemon is terminated first, and killed if it has not exited within 5 s.
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

} // namespace testing
