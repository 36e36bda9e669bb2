#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::net {

class URLLoader;
class URLRequest;

// The network transfers of the URL loaders, all in one libcurl multi handle that a timer of
// the main loop drives while any transfer runs. Only http and https are fetched (redirects
// included); certificates are verified. Cookies the servers set are kept in memory for the
// process and sent back to the host and path they belong to.
//
// Every transfer is bounded: a connect time-out, a total time-out and a cap on the reply's
// body. Running past any of them fails the transfer like a broken connection ("ioError"), so a
// server that accepts and never answers, or answers without end, cannot hold a caller forever.
class HttpTransfers {
public:
    struct Limits {
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
        size_t maxReplyBytes = 8 * 1024 * 1024;
    };

    HttpTransfers() = delete;
    // The limits of the transfers started from now on; each value is clamped to at least 1.
    static void setLimits(const Limits& limits);
    static const Limits& limits();
    // Starts a transfer for the loader (which it keeps alive until the transfer ends) and
    // returns its id.
    static uint32_t start(URLLoader* loader, const URLRequest& request);
    // Ends a transfer without telling its loader.
    static void cancel(uint32_t id);
    static size_t activeCount();
};

}  // namespace platform::net
