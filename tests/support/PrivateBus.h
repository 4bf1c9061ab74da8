// A D-Bus message bus of the test's own (dbus-daemon on a socket in a temporary folder), so that
// a stand-in of a system service can be reached as the real one is, without touching the
// machine's buses. It lets everyone own and call everything.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when dbus-daemon could not be started.
    QString address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace testing
