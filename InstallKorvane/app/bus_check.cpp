#include "bus_check.h"

#ifdef __linux__
#include "first_words.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdlib>

namespace {

constexpr int busAllowanceMilliseconds = 1000;

const char* setValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A call on the session bus with its reply awaited for at most the allowance.
QDBusMessage callWithinAllowance(const QString& service, const QString& path,
                                 const QString& interface, const QString& method,
                                 const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, busAllowanceMilliseconds);
}

// Whether the session bus's accessibility service is running but silent;
// otherwise `address` is the address it gives, empty when it is not running
// (it is not started for this) or gives none.
bool accessibilityServiceIsSilent(std::string& address) {
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const QString a11yBus = QStringLiteral("org.a11y.Bus");
    const QDBusMessage owned = callWithinAllowance(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {a11yBus});
    if (owned.type() != QDBusMessage::ReplyMessage || owned.arguments().value(0) != true)
        return false;
    const QDBusMessage given = callWithinAllowance(a11yBus, QStringLiteral("/org/a11y/bus"),
                                                   a11yBus, QStringLiteral("GetAddress"));
    if (given.type() == QDBusMessage::ReplyMessage)
        address = given.arguments().value(0).toString().toStdString();
    return given.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply");
}

} // namespace

bool sessionBusIsSilent() {
    const char* address = setValue("DBUS_SESSION_BUS_ADDRESS");
    return address && busIsSilent(address);
}

bool accessibilityBusIsSilent(const std::string& onDisplay) {
    if (const char* address = setValue("AT_SPI_BUS_ADDRESS"))
        return busIsSilent(address);
    if (!onDisplay.empty() && busIsSilent(onDisplay))
        return true;
    std::string fromSession;
    if (accessibilityServiceIsSilent(fromSession))
        return true;
    return !fromSession.empty() && busIsSilent(fromSession);
}
#else
bool sessionBusIsSilent() {
    return false;
}

bool accessibilityBusIsSilent(const std::string&) {
    return false;
}
#endif
