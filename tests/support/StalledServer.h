#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/net/HttpTransfers.h"

namespace testing_support {

// A port on 127.0.0.1 that takes connections (the system completes them in its backlog) and
// never reads or answers a byte: a server that has stalled.
class StalledServer {
public:
    StalledServer() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (mSocket < 0 ||
            ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mSocket, 16) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
    }
    ~StalledServer() {
        if (mSocket >= 0) ::close(mSocket);
    }
    StalledServer(const StalledServer&) = delete;
    StalledServer& operator=(const StalledServer&) = delete;

    // 0 when no port could be had.
    int port() const { return mPort; }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

private:
    int mSocket = -1;
    int mPort = 0;
};

// The HTTP transfers' limits for one test (a short time-out, a small reply cap); the defaults
// come back when it ends, also when it fails.
class ScopedTransferLimits {
public:
    explicit ScopedTransferLimits(const platform::net::HttpTransfers::Limits& limits) {
        platform::net::HttpTransfers::setLimits(limits);
    }
    static ScopedTransferLimits totalTimeOut(long ms) {
        platform::net::HttpTransfers::Limits limits;
        limits.totalTimeoutMs = ms;
        return ScopedTransferLimits(limits);
    }
    static ScopedTransferLimits replyCap(size_t bytes) {
        platform::net::HttpTransfers::Limits limits;
        limits.maxReplyBytes = bytes;
        return ScopedTransferLimits(limits);
    }
    ~ScopedTransferLimits() { platform::net::HttpTransfers::setLimits({}); }
    ScopedTransferLimits(const ScopedTransferLimits&) = delete;
    ScopedTransferLimits& operator=(const ScopedTransferLimits&) = delete;
};

}  // namespace testing_support
