#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"

namespace platform::net {

// Downloads one URL at a time. "app:/", "app-storage:/" and "file://" URLs are read from the
// local folders; http and https go through the network. Every event arrives on a later turn
// of the main loop, never inside load(): for http(s) "httpResponseStatus" (status and headers)
// once the headers are in, "progress" as the body arrives, then "complete" (whatever the
// status) or "ioError". A loader that is loading stays alive until it ends.
class URLLoader : public events::EventDispatcher {
public:
    explicit URLLoader(URLRequest* request = nullptr);
    ~URLLoader() override;
    PLATFORM_CLASS_NAME("platform.net::URLLoader")

    // URLLoaderDataFormat::BINARY (data is a ByteArray) or TEXT (data is a String).
    const std::string& dataFormat() const { return mDataFormat; }
    void setDataFormat(const std::string& format);
    // The downloaded data once "complete" was dispatched (undefined before).
    Value data() const { return mData; }
    double bytesLoaded() const { return mBytesLoaded; }
    double bytesTotal() const { return mBytesTotal; }

    // Starts a download, ending the one in progress. A URL without a scheme is relative: one
    // that begins with a prefix given to setRelativeBase is resolved against that base, any
    // other against the application folder.
    void load(URLRequest* request);

    // Relative URLs that begin with `prefix` ("cdn/") are resolved against `baseUrl`
    // ("http://127.0.0.1:8000/"), the prefix kept: "cdn/a.png" ->
    // "http://127.0.0.1:8000/cdn/a.png". An empty base removes the rule. The longest matching
    // prefix wins.
    static void setRelativeBase(const std::string& prefix, const std::string& baseUrl);
    // The URL a relative one stands for after those rules (unchanged when none applies).
    static std::string resolveRelative(const std::string& url);
    static void resetForTesting();
    // Ends the download in progress without further events.
    void close();

    // Called by the transfer with that id as it progresses, on the main loop's thread; a
    // transfer the loader no longer waits for is ignored.
    void transferStatus(uint32_t id, int status, std::vector<URLRequestHeader> headers,
                        std::string url);
    void transferProgress(uint32_t id, double loaded, double total);
    void transferComplete(uint32_t id, std::vector<uint8_t> body);
    void transferFailed(uint32_t id, std::string text);

private:
    void postLocal(std::string url, std::optional<std::string> path);

    std::string mDataFormat = "binary";
    Value mData;
    double mBytesLoaded = 0;
    double mBytesTotal = 0;
    uint32_t mTransfer = 0;  // id of the transfer in progress, 0 when none
    bool mLocal = false;     // the transfer in progress reads a local file
};

}  // namespace platform::net
