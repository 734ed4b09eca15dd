#include "app/shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tarnwick {
namespace {

constexpr char kSocketPrefix[] = "tarnwick-";
constexpr char kShowRequest[] = "show\n";
constexpr int kReplyWaitMs = 1000;
// Long names are cut: a socket path has little room, and the prefix already sets us apart.
constexpr std::size_t kMaxHexChars = 64;

}  // namespace

SingleInstance::SingleInstance(std::string name) : socket_name_(SocketPath(name)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

std::string SingleInstance::SocketName(const std::string& app_name) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : app_name) {
        if (hex.size() >= kMaxHexChars) break;
        hex += kHex[c >> 4];
        hex += kHex[c & 0xF];
    }
    return kSocketPrefix + hex;
}

std::string SingleInstance::SocketPath(const std::string& app_name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return SocketName(app_name);
    return folder.toStdString() + "/" + SocketName(app_name);
}

bool SingleInstance::NotifyRunning(int timeout_ms) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socket_name_));
    if (!socket.waitForConnected(timeout_ms)) return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(timeout_ms);
    // The first instance answers once it has shown its window; a dead listener does not.
    socket.waitForReadyRead(kReplyWaitMs);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::ListenResult SingleInstance::Listen(std::function<void()> on_show) {
    on_show_ = std::move(on_show);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(socket_name_);
    // Listening replaces a socket file of the same name, so first ask whether anyone owns it:
    // another instance that started at the same moment, or only a file left by a crash.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kReplyWaitMs)) return ListenResult::kOtherRunning;
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return ListenResult::kFailed;
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                client->readAll();
                if (on_show_) on_show_();
                client->write("ok\n");
                client->flush();
            });
        }
    });
    return ListenResult::kListening;
}

}  // namespace tarnwick
