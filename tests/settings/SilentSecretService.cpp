// The silent Secret Service.
#include "SilentSecretService.h"

#include <QDBusConnection>

// Claims the bus name first, then takes calls for all paths from "/" down; without the name, no
// object is registered.
bool SilentSecretService::Register()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.registerService("org.freedesktop.secrets") &&
           bus.registerVirtualObject("/", this, QDBusConnection::SubPath);
}
