// A small HTTP/1.1 server on 127.0.0.1 for the update tests: fixed routes, one request per
// connection, answers that can lie about their length or stop early. It listens on an
// ephemeral port and stops (joining its thread) when destroyed; every wait is bounded.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::testing {

struct HttpRoute {
    int status = 200;
    std::string body;
    // false: no Content-Length; the end of the body is the end of the connection.
    bool send_length = true;
    // A Content-Length other than the body's (a server that promises more than it sends).
    std::optional<std::size_t> declared_length;
    std::string location;  // sent as Location for redirects
    // Send only this many body bytes, then hold the connection open (until the client
    // leaves, the server stops, or a few seconds pass) before closing it.
    std::optional<std::size_t> stall_after;
    // Send the body `trickle_bytes` at a time with this pause between (a trickling server).
    std::optional<int> trickle_ms;
    std::size_t trickle_bytes = 1;
};

struct HttpRequest {
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
};

class HttpTestServer {
  public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool running() const { return listen_fd_ >= 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;

    void Route(const std::string& path, HttpRoute route);
    void RouteBody(const std::string& path, std::string body);
    // Paths without a route answer 404.
    std::vector<HttpRequest> Requests() const;

  private:
    void Serve();
    void Answer(int client);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedLocalPort();

}  // namespace tarnwick::testing
