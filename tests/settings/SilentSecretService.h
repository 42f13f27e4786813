// A Secret Service on the session bus that takes every call and never answers: what a hung
// credential daemon looks like to its clients.
#pragma once

#include <QDBusVirtualObject>

class SilentSecretService : public QDBusVirtualObject {
public:
    // Claims the service's bus name; false when the session bus or the name is not available.
    bool Register();

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};
