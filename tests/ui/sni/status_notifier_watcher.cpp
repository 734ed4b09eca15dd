/*
 * Serves the watcher side of the tray protocol on the session bus. Register must run first: it
 * exports this object's slots, properties and signals, then claims the watcher name. Each
 * registering item is recorded as owner plus path, and its owner is also kept separately for the
 * test to read.
 */
#include "status_notifier_watcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

bool StatusNotifierWatcher::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() &&
           bus.registerObject("/StatusNotifierWatcher", this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                  QDBusConnection::ExportAllSignals) &&
           bus.registerService("org.kde.StatusNotifierWatcher");
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // An item names itself by bus name or by object path; a path belongs to the caller's name.
    const QString owner = service.startsWith('/') ? message().service() : service;
    // A path "/x/Item" sent by caller ":1.5" records ":1.5/x/Item"; a bus name gets
    // "/StatusNotifierItem" appended instead.
    items_.append(owner + (service.startsWith('/') ? service : QString("/StatusNotifierItem")));
    services_.append(owner);
    emit StatusNotifierItemRegistered(service);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {
    emit StatusNotifierHostRegistered();
}
