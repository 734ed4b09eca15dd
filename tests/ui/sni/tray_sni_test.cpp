// The windowed program's tray icon on a desktop with a StatusNotifier host, tested on a private
// session bus (dbus-run-session) and a virtual display: the icon registers with the host, its
// tip is the application name, its menu is reachable over D-Bus (com.canonical.dbusmenu) and the
// menu's exit item ends the program with 0. Without a host the close button ends the program
// even when it is set to hide the window in the tray.
// Usage: tarnwick_tray_sni_test <tarnwick program>   (run under dbus-run-session and xvfb-run)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "status_notifier_watcher.h"

namespace {

QString g_program;
constexpr int kCapMs = 60000;  // generous: the first start on a loaded machine is slow

bool WaitUntil(const std::function<bool()>& done, int cap_ms = kCapMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < cap_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return done();
}

// The program in a scratch home of its own, on the test's bus and display.
class ProgramRun {
  public:
    explicit ProgramRun(const QString& registry_values = {}) {
        const QString home = dir_.path();
        for (const char* sub : {"config/Tarnwick", "data", "run"}) QDir(home).mkpath(sub);
        QFile::setPermissions(home + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!registry_values.isEmpty()) {
            QFile registry(home + "/config/Tarnwick/registry.ini");
            if (registry.open(QIODevice::WriteOnly))
                registry.write(("[SOFTWARE\\Tarnwick]\n" + registry_values).toUtf8());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_RUNTIME_DIR", home + "/run");
        env.remove("QT_QPA_PLATFORM");
        // Leak checks of the X11 and font libraries' caches are not this test's matter.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        // The program reports each window state it has applied ("state device-list").
        env.insert("TARNWICK_REPORT_STATE", "1");
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(home + "/stderr.log");
        process_.start(g_program, {"--simulate"});
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Started() { return process_.waitForStarted(kCapMs); }
    // Whether the program has reported window state `state` (see TARNWICK_REPORT_STATE).
    bool Reported(const QString& state) const {
        QFile log(dir_.path() + "/stderr.log");
        return log.open(QIODevice::ReadOnly) &&
               log.readAll().split('\n').contains(("state " + state).toUtf8());
    }
    // Waits for the program to end; its exit code, or nothing when it did not end.
    std::optional<int> Ended() {
        if (!WaitUntil([this] { return process_.state() == QProcess::NotRunning; })) return std::nullopt;
        if (process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }

  private:
    QTemporaryDir dir_;
    QProcess process_;
};

QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

QVariant Property(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
    const QDBusMessage reply =
        Call(service, path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().front().value<QDBusVariant>().variant();
}

// The title of a StatusNotifierItem's ToolTip (sa(iiay)ss): icon name, pixmaps, title, text.
QString ToolTipTitle(const QVariant& tooltip) {
    const QDBusArgument argument = tooltip.value<QDBusArgument>();
    QString icon_name, title, text;
    argument.beginStructure();
    argument >> icon_name;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    return title;
}

struct MenuItem {
    int id = 0;
    QString label;
};

// A dbusmenu layout node (ia{sv}av) and its children, depth first.
void CollectItems(const QDBusArgument& node, std::vector<MenuItem>& items) {
    MenuItem item;
    QVariantMap properties;
    node.beginStructure();
    node >> item.id >> properties;
    item.label = properties.value("label").toString();
    items.push_back(item);
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        CollectItems(child.variant().value<QDBusArgument>(), items);
    }
    node.endArray();
    node.endStructure();
}

class TraySniTest : public ::testing::Test {};

TEST_F(TraySniTest, WithoutAHostTheCloseButtonStillEndsTheProgram) {
    // exit_mode 1 hides the window in the tray; with no tray the program must end instead.
    ProgramRun run("exit_mode=1\n");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(WaitUntil([&run] { return run.Reported("device-list"); }));
    QProcess xdotool;
    xdotool.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Tarnwick$"});
    ASSERT_TRUE(xdotool.waitForFinished(kCapMs));
    const QString window = QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n').front().trimmed();
    ASSERT_FALSE(window.isEmpty());
    // The close button at the top right of the 1300 x 788 window; without a window manager the
    // simulator's window beside it may cover that corner, so the main window is raised first.
    ASSERT_EQ(QProcess::execute("xdotool", {"windowraise", window}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--window", window, "1265", "25", "click", "1"}), 0);
    EXPECT_EQ(run.Ended(), std::optional<int>(0));
}

TEST_F(TraySniTest, TheIconRegistersWithItsNameAndItsMenuExitEndsTheProgram) {
    StatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.Register()) << "no session bus: run under dbus-run-session";
    ProgramRun run;
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(WaitUntil([&watcher] { return !watcher.firstService().isEmpty(); }))
        << "the tray icon never registered with the StatusNotifierWatcher";
    const QString service = watcher.firstService();
    const QString item = "/StatusNotifierItem";

    EXPECT_EQ(ToolTipTitle(Property(service, item, "org.kde.StatusNotifierItem", "ToolTip")), "Tarnwick");
    const QString menu =
        Property(service, item, "org.kde.StatusNotifierItem", "Menu").value<QDBusObjectPath>().path();
    ASSERT_FALSE(menu.isEmpty());

    Call(service, menu, "com.canonical.dbusmenu", "AboutToShow", {0});
    const QDBusMessage layout =
        Call(service, menu, "com.canonical.dbusmenu", "GetLayout", {0, -1, QStringList()});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    ASSERT_EQ(layout.arguments().size(), 2);
    std::vector<MenuItem> items;
    CollectItems(layout.arguments().at(1).value<QDBusArgument>(), items);
    const auto exit =
        std::find_if(items.begin(), items.end(), [](const MenuItem& i) { return i.label == "Exit"; });
    ASSERT_NE(exit, items.end()) << "the menu has no \"Exit\" item";

    const QDBusMessage clicked =
        Call(service, menu, "com.canonical.dbusmenu", "Event",
             {exit->id, QString("clicked"), QVariant::fromValue(QDBusVariant(QVariant(0))), 0u});
    EXPECT_NE(clicked.type(), QDBusMessage::ErrorMessage) << clicked.errorMessage().toStdString();
    EXPECT_EQ(run.Ended(), std::optional<int>(0));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <tarnwick program>\n", argv[0]);
        return 2;
    }
    g_program = QString::fromLocal8Bit(argv[1]);
    return RUN_ALL_TESTS();
}
