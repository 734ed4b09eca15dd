/*
 * A local HTTP/1.1 server for tests. The constructor binds a loopback socket to a port chosen by
 * the kernel, listens, and starts a thread that runs Serve until the destructor sets stop_ and
 * joins it. Serve accepts one client at a time, sets its timeouts and passes it to Answer. Answer
 * reads and records the request head, looks up the route by exact path, and writes the reply,
 * either whole, in slow chunks, or as a partial body that then stalls. Route, RouteBody and
 * Requests share routes_ and requests_ with the serving thread under mutex_.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tarnwick::testing {
namespace {

constexpr int kAcceptPollMs = 50;
constexpr int kClientTimeoutSeconds = 2;
// Limit on how much of the request head is read; a longer head is cut off and parsed as far as it
// goes.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr int kStallSlices = 100;  // 100 x 50 ms

int BoundLocalSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which PortOf then reads back.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    // Returns 0 when getsockname fails.
    return ntohs(address.sin_port);
}

bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; a failed or zero-length send
        // returns false.
        const ssize_t sent = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

std::string ReadHead(int fd) {
    std::string head;
    char buffer[1024];
    // Reading stops at the blank line that ends the head, at end of stream, on timeout or error,
    // or at the size limit; any body bytes that arrive in the same reads stay in the string.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestBytes) {
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        head.append(buffer, static_cast<std::size_t>(count));
    }
    return head;
}

HttpRequest ParseHead(const std::string& head) {
    HttpRequest request;
    const std::size_t line_end = head.find("\r\n");
    const std::string first = head.substr(0, line_end);
    const std::size_t space = first.find(' ');
    const std::size_t second = first.find(' ', space + 1);
    // The path is the text between the first two spaces of the request line; with no second space,
    // npos makes substr take the rest of the line.
    if (space != std::string::npos) request.path = first.substr(space + 1, second - space - 1);
    std::size_t start = line_end == std::string::npos ? head.size() : line_end + 2;
    while (start < head.size()) {
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        // Header parsing ends at the blank line or at a line without a closing CRLF.
        if (line.empty() || end == std::string::npos) break;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            // Header names are lowercased so tests can look them up in one case; a repeated header
            // keeps its last value.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ') ++value;
            request.headers[name] = line.substr(value);
        }
        start = end + 2;
    }
    return request;
}

std::string StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            // Codes without a listed reason phrase get a placeholder phrase.
            return "Status";
    }
}

}  // namespace

HttpTestServer::HttpTestServer() {
    // Requests of the tests go straight to this machine, whatever proxy the host names.
    ::setenv("no_proxy", "*", 1);
    ::setenv("NO_PROXY", "*", 1);
    listen_fd_ = BoundLocalSocket();
    if (listen_fd_ >= 0 && ::listen(listen_fd_, 16) != 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
    }
    // If socket setup fails, listen_fd_ stays at -1 and no serving thread is started.
    if (listen_fd_ < 0) return;
    port_ = PortOf(listen_fd_);
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    // Serve checks stop_ after each poll of at most 50 ms, and the reply loops check it too, so
    // the join does not wait on an idle or stalled client.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::Route(const std::string& path, HttpRoute route) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(route);
}

void HttpTestServer::RouteBody(const std::string& path, std::string body) {
    HttpRoute route;
    route.body = std::move(body);
    Route(path, std::move(route));
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy so the caller can read it while the server thread keeps appending.
    return requests_;
}

void HttpTestServer::Serve() {
    while (!stop_.load()) {
        pollfd wait{listen_fd_, POLLIN, 0};
        // A poll timeout or error loops back, so stop_ is checked at least every 50 ms.
        if (::poll(&wait, 1, kAcceptPollMs) <= 0) continue;
        const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        timeval timeout{kClientTimeoutSeconds, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Clients are answered one at a time on this thread, and each connection is closed
        // afterwards.
        Answer(client);
        ::close(client);
    }
}

void HttpTestServer::Answer(int client) {
    // The request is recorded before the reply is written, so Requests shows it even if the reply
    // never completes.
    const HttpRequest request = ParseHead(ReadHead(client));
    HttpRoute route;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        const auto found = routes_.find(request.path);
        if (found != routes_.end()) {
            // The route is copied under the lock, so a test that changes routes during a reply
            // does not affect it.
            route = found->second;
        } else {
            route.status = 404;
            route.body = "<html><body>404 Not Found</body></html>";
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + StatusText(route.status) + "\r\n";
    head += "Connection: close\r\n";
    if (route.send_length) {
        // A set declared_length replaces the real body size, so a test can announce more or fewer
        // bytes than it sends.
        head +=
            "Content-Length: " + std::to_string(route.declared_length.value_or(route.body.size())) + "\r\n";
    }
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    head += "\r\n";
    SendAll(client, head);
    if (route.trickle_ms) {
        // A step of at least one byte keeps the loop moving when trickle_bytes is 0.
        const std::size_t step = std::max<std::size_t>(route.trickle_bytes, 1);
        for (std::size_t i = 0; i < route.body.size() && !stop_.load(); i += step) {
            if (!SendAll(client, route.body.substr(i, step))) return;
            // The pause doubles as the wait for a client that leaves.
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, *route.trickle_ms) > 0) return;
        }
        ::shutdown(client, SHUT_WR);
        return;
    }
    if (!route.stall_after) {
        SendAll(client, route.body);
        ::shutdown(client, SHUT_WR);
        return;
    }
    // Only the first stall_after bytes are sent; the connection then stays open with no further
    // data, for at most 100 slices of 50 ms or until stop_ is set.
    SendAll(client, route.body.substr(0, *route.stall_after));
    // Wait while the client stays: its leaving shows as readable end of stream.
    for (int slice = 0; slice < kStallSlices && !stop_.load(); ++slice) {
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, kAcceptPollMs) > 0) break;
    }
}

int UnusedLocalPort() {
    // Binds a socket only to learn a free loopback port, then closes it so nothing listens there;
    // returns 0 if binding fails.
    const int fd = BoundLocalSocket();
    if (fd < 0) return 0;
    const int port = PortOf(fd);
    ::close(fd);
    return port;
}

}  // namespace tarnwick::testing
