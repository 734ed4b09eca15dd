// SingleInstance: one running program per user and application name, on a local socket named
// after the application in the user's runtime folder. The first start listens; a later start connects, asks
// the first to bring its window forward and ends with 0. The socket lives in the user's runtime folder.
//
// Thread rules: window thread only (the server's signals arrive on it).
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace tarnwick {

class SingleInstance {
  public:
    // `name` is the application name (an empty name still works: one instance of "no name").
    explicit SingleInstance(std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Asks a running instance to show its window. True when one answered: this start ends.
    bool NotifyRunning(int timeout_ms = 1000);
    enum class ListenResult { kListening, kOtherRunning, kFailed };
    // Starts listening; each later start calls `on_show`. A socket file left by a crashed
    // instance is removed first; one whose owner answers means another start got there first.
    // kFailed: the program runs without the gate.
    ListenResult Listen(std::function<void()> on_show);

    // The socket name for an application name: a fixed prefix and the name in hexadecimal, so
    // any name (spaces, slashes, other scripts) gives a valid file name.
    static std::string SocketName(const std::string& app_name);
    // Where the socket lives: the user's runtime folder (private to the user) and that name.
    static std::string SocketPath(const std::string& app_name);

  private:
    std::string socket_name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> on_show_;
};

}  // namespace tarnwick
