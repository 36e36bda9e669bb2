/*
 * Accepts TCP connections and carries each through read, handle and answer on a detached thread of
 * its own. serve() enters each connection it keeps in _open; connection() feeds received bytes to
 * an HttpRequestReader, hands whole requests to the handler and writes the serialized replies.
 * bind() must come before serve(). stop() sets _stopping, wakes the accept loop through a pipe and
 * shuts the open sockets down; serve() and the destructor then wait on _ended until _open is
 * empty, because the threads use this object's members.
 */
#include "HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tools::server {
namespace {

using Clock = std::chrono::steady_clock;

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Content Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

// Rounds down to whole milliseconds, so less than one left already gives 0, which writeAll() and
// lingerAndClose() take as expired. The cap of 1,000,000 keeps the cast to int in range, and a
// passed deadline gives 0 rather than a negative value, which poll() would take as "wait forever".
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000 * 1000));
}

// Content-Length is computed here from the body, and Connection from close, so a handler must not
// put either into headers: they would be sent twice. Names and values are written exactly as
// given.
std::string serialize(const HttpResponse& response, bool close) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      reason(response.status) + "\r\n";
    if (!response.contentType.empty()) out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    out += response.body;
    return out;
}

// After refusing a request whose bytes still arrive: stops sending, then drops what comes for a
// moment (never more than a little), so that closing does not reset the connection before the
// client has read the answer.
void lingerAndClose(int fd) {
    ::shutdown(fd, SHUT_WR);
    // One deadline covers the whole drain, so a client that trickles bytes cannot prolong it. The
    // loop ends at 500 ms, at 1 MiB dropped or when the client closes, whichever comes first.
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    char buffer[16 * 1024];
    size_t dropped = 0;
    while (dropped < 1024 * 1024) {
        pollfd p{fd, POLLIN, 0};
        const int wait = millisecondsUntil(until);
        if (wait == 0 || ::poll(&p, 1, wait) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) break;
        dropped += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace

HttpListener::HttpListener(Options options, Handler handler, Refusal refusal)
    : _options(std::move(options)), _handler(std::move(handler)), _refusal(std::move(refusal)) {
    // Non-blocking, so the write in stop() cannot hang even if nobody reads the pipe.
    if (::pipe2(_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
}

HttpListener::~HttpListener() {
    stop();
    std::unique_lock<std::mutex> lock(_mutex);
    // The detached threads still use the handler, the mutex and the options. The descriptors are
    // closed, and the members destroyed, only once the last thread has taken itself out of _open.
    _ended.wait(lock, [this] { return _open.empty(); });
    lock.unlock();
    if (_listenFd >= 0) ::close(_listenFd);
    ::close(_wakeFds[0]);
    ::close(_wakeFds[1]);
}

int HttpListener::bind() {
    const std::string where = _options.host + ":" + std::to_string(_options.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(_options.port);
    if (const int rc = ::getaddrinfo(_options.host.c_str(), port.c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("cannot listen on " + where + ": " + ::gai_strerror(rc));
    // Holds the failure of the latest address tried, and is reported only when none of them could
    // be bound.
    std::string error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        // SO_REUSEADDR lets a restarted server take its port back from connections still in
        // TIME_WAIT; it never lets a second listener share a port that one holds.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 128) == 0) {
            _listenFd = fd;
            break;
        }
        error = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (_listenFd < 0) throw std::runtime_error("cannot listen on " + where + ": " + error);
    // Asked back from the socket because port 0 lets the system choose: only now is the real
    // number known.
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&bound), &size);
    return bound.ss_family == AF_INET6
               ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
               : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void HttpListener::serve() {
    while (!_stopping) {
        // The wait has no timeout, so the pipe's read end is polled beside the listening socket;
        // without it stop() could not end an idle server.
        pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (_stopping || fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::unique_lock<std::mutex> lock(_mutex);
        // _stopping is tested again under the mutex. stop() sets it before taking the same mutex
        // to walk _open, so a new connection either sees the flag here or is already in _open when
        // stop() shuts the sockets down; none slips between.
        if (_stopping || _open.size() >= _options.maxConnections) {
            // Over the cap a connection is closed at once rather than queued behind the others.
            lock.unlock();
            ::close(fd);
            continue;
        }
        _open.insert(fd);
        lock.unlock();
        const int nodelay = 1;  // an answer is written in one piece: no waiting on delayed ACKs
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
        std::thread([this, fd] { connection(fd); }).detach();
    }
    // Also reached when poll() fails for a reason other than a signal; the connections already
    // running are then waited for without being shut down.
    std::unique_lock<std::mutex> lock(_mutex);
    _ended.wait(lock, [this] { return _open.empty(); });
}

void HttpListener::stop() {
    // Only the first call does the work; later ones, such as the destructor's after an explicit
    // stop(), return at once.
    if (_stopping.exchange(true)) return;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(_wakeFds[1], &byte, 1);
    std::lock_guard<std::mutex> lock(_mutex);
    // Shutting down wakes threads blocked in poll() but leaves the closing to them. Under the
    // mutex each number in _open still belongs to its connection, since connection() removes it
    // before closing it.
    for (int fd : _open) ::shutdown(fd, SHUT_RDWR);
}

// Sends first and polls only when the socket takes nothing more. The deadline is fixed once for
// the whole answer, so partial progress does not renew it. False means the client is gone or too
// slow, and the caller gives the connection up.
bool HttpListener::writeAll(int fd, const std::string& bytes) {
    const auto deadline = Clock::now() + std::chrono::seconds(_options.writeSeconds);
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the whole process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd p{fd, POLLOUT, 0};
        const int wait = millisecondsUntil(deadline);
        if (wait == 0 || ::poll(&p, 1, wait) <= 0) return false;
    }
    return true;
}

void HttpListener::connection(int fd) {
    HttpRequestReader reader(_options.limits);
    // The zero time point means that no request is being timed.
    Clock::time_point requestDeadline{};
    auto idleDeadline = Clock::now() + std::chrono::seconds(_options.idleSeconds);
    char buffer[16 * 1024];
    bool refused = false;  // closed after an answer, perhaps with bytes unread
    while (!_stopping) {
        // The reader is asked before the socket is polled: a pipelined request may already be
        // buffered whole, and waiting for more bytes would then stall its answer.
        const auto state = reader.next();
        if (state == HttpRequestReader::State::Ready) {
            const HttpRequest request = reader.take();
            HttpResponse response = _handler(request);
            const bool close = !request.keepAlive || _stopping;
            if (!writeAll(fd, serialize(response, close))) break;
            if (close) {
                refused = true;  // pipelined bytes may follow: the answer must still arrive
                break;
            }
            idleDeadline = Clock::now() + std::chrono::seconds(_options.idleSeconds);
            requestDeadline = {};
            continue;
        }
        if (state == HttpRequestReader::State::Failed) {
            HttpResponse response;
            response.status = reader.failureStatus();
            if (_refusal) _refusal(response.status, reader.failureText(), response);
            writeAll(fd, serialize(response, true));
            refused = true;
            break;
        }
        // A client that sent the Expect header may hold its body back until this interim answer
        // arrives. If the body came along with the head, the request is Ready above and take()
        // clears the mark, so no 100 is sent.
        if (reader.takeContinue() && !writeAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) break;
        // Covers a request whose first bytes were received behind the previous one: its time
        // starts now, since no recv() will mark its beginning.
        if (reader.started() && requestDeadline == Clock::time_point{})
            requestDeadline = Clock::now() + std::chrono::seconds(_options.requestSeconds);
        const auto deadline = reader.started() ? requestDeadline : idleDeadline;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // A request begun and not finished in time gets 408; an idle connection just ends.
            if (ready == 0 && reader.started()) {
                HttpResponse response;
                response.status = 408;
                if (_refusal) _refusal(408, "the request did not arrive in time", response);
                writeAll(fd, serialize(response, true));
                refused = true;
            }
            break;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break;
        // Set only for the first bytes of a request. With requestSeconds 5, a client sending one
        // byte a second is still cut off five seconds after its first byte.
        if (!reader.started())
            requestDeadline = Clock::now() + std::chrono::seconds(_options.requestSeconds);
        reader.feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    // Read before the descriptor leaves _open: after that the destructor may finish, so the code
    // below the block uses only local values.
    const bool linger = refused && !_stopping;
    {
        // Forgotten before it is closed: the number may be handed to a new connection at once.
        std::lock_guard<std::mutex> lock(_mutex);
        _open.erase(fd);
        _ended.notify_all();
    }
    if (linger)
        lingerAndClose(fd);
    else
        ::close(fd);
}

}  // namespace tools::server
