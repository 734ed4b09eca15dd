// A StatusNotifierWatcher of the test's own on the session bus: it tells the program that a
// host is there and records which items register, as a desktop's tray host would.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

class StatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    // Claims the watcher's name and path on the session bus; false when that failed.
    bool Register();

    QStringList items() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // The bus name of the first registered item ("" before any).
    QString firstService() const { return services_.isEmpty() ? QString() : services_.front(); }

  public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

  signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

  private:
    QStringList items_;
    QStringList services_;  // the bus name that owns each item
};
