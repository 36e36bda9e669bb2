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
class HttpTransfers {
public:
    HttpTransfers() = delete;
    // Starts a transfer for the loader (which it keeps alive until the transfer ends) and
    // returns its id.
    static uint32_t start(URLLoader* loader, const URLRequest& request);
    // Ends a transfer without telling its loader.
    static void cancel(uint32_t id);
    static size_t activeCount();
};

}  // namespace platform::net
