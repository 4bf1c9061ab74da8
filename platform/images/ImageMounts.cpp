/*
 * Mounts a disc image read-only through the UDisks2 service on the system D-Bus and returns the
 * path where it was mounted. imageMounter() hands out the mounter given to setImageMounter(), or a
 * shared UDisksMounter while none is set. mountReadOnly() first has the service set up a read-only
 * loop device over the open image, starting at the given byte offset. It then asks that device's
 * file system to mount with the ro option, retrying while the device is still being probed. Each
 * failure is thrown as an ImageMountError with a message for the user.
 */
#include "platform/images/ImageMounts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

const QString service = QStringLiteral("org.freedesktop.UDisks2");
const QString managerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
// The service probes a new loop device for its file system before it can be mounted.
constexpr int probeWaitMs = 10000;
constexpr int probeStepMs = 100;

// Set by setImageMounter() and never deleted here; null means the built-in UDisks2 mounter is
// used.
ImageMounter* installed = nullptr;

// An error while the new loop device's file system is not known yet, worth trying again.
bool notProbedYet(const QDBusMessage& reply)
{
    // These three errors mean the loop device's object or its Filesystem interface does not exist
    // yet; any other error ends the wait at once.
    const QString name = reply.errorName();
    return name == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")
        || name == QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")
        || name == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
}

} // namespace

ImageMounter& imageMounter()
{
    static UDisksMounter udisks;
    return installed ? *installed : udisks;
}

void setImageMounter(ImageMounter* mounter)
{
    installed = mounter;
}

QString UDisksMounter::mountReadOnly(const QString& image, qint64 offset)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // The service counts as available when it is already running or when the bus can start it on
    // demand.
    if (!bus.isConnected() || !bus.interface()
        || (!bus.interface()->isServiceRegistered(service)
            && !bus.interface()->activatableServiceNames().value().contains(service)))
        throw ImageMountError(QStringLiteral("usługa UDisks2, przez którą montuje się obrazy płyt, jest niedostępna"));

    // The service is handed the open file, not its name: it may open only what the user can.
    const int fd = ::open(QFile::encodeName(image).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ImageMountError(QStringLiteral("nie można otworzyć obrazu %1").arg(image));
    // QDBusUnixFileDescriptor keeps its own duplicate of the descriptor, so ours can be closed at
    // once and the duplicate travels with the call.
    const QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);
    QVariantMap loopOptions { { QStringLiteral("read-only"), true } };
    // An offset of 0 or less adds no option, so the loop device starts at the first byte of the
    // file.
    if (offset > 0)
        loopOptions.insert(QStringLiteral("offset"), QVariant::fromValue(quint64(offset)));
    QDBusMessage setup
        = QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("LoopSetup"));
    setup << QVariant::fromValue(descriptor) << loopOptions;
    const QDBusReply<QDBusObjectPath> loop = bus.call(setup);
    if (!loop.isValid())
        throw ImageMountError(QStringLiteral("UDisks2 nie przygotował obrazu: %1").arg(loop.error().message()));

    QDBusMessage mount
        = QDBusMessage::createMethodCall(service, loop.value().path(), filesystemInterface, QStringLiteral("Mount"));
    mount << QVariantMap { { QStringLiteral("options"), QStringLiteral("ro") } };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QDBusMessage reply = bus.call(mount);
        // A successful Mount replies with the mount point as its first argument.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return reply.arguments().constFirst().toString();
        // The call is retried every 100 ms; a not-probed error that comes after more than 10 s is
        // thrown like any other error.
        if (!notProbedYet(reply) || waited.elapsed() > probeWaitMs)
            throw ImageMountError(QStringLiteral("UDisks2 nie zamontował obrazu: %1").arg(reply.errorMessage()));
        QThread::msleep(probeStepMs);
    }
}

} // namespace platform
