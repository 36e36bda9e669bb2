/*
 * Carries an HTTP status fixed at construction, with headers and a URL that are empty until the
 * sender sets them. Listeners run inside the dispatch call, so both setters must be called before
 * it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/net/URLRequestHeader.h"

namespace platform::events {

// The status line and headers of an HTTP reply, dispatched before its body is complete.
class HTTPStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";

    explicit HTTPStatusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             int status = 0)
        : Event(std::move(type), bubbles, cancelable), mStatus(status) {}
    PLATFORM_CLASS_NAME("platform.events::HTTPStatusEvent")

    int status() const { return mStatus; }
    // The reference is valid only as long as the event; a listener that needs the headers later
    // must copy them.
    const std::vector<net::URLRequestHeader>& responseHeaders() const { return mHeaders; }
    void setResponseHeaders(std::vector<net::URLRequestHeader> headers) {
        // Taken by value and moved, so a caller that moves its list in avoids a copy.
        mHeaders = std::move(headers);
    }
    const std::string& responseURL() const { return mResponseURL; }
    void setResponseURL(std::string url) { mResponseURL = std::move(url); }

private:
    int mStatus;
    std::vector<net::URLRequestHeader> mHeaders;
    std::string mResponseURL;
};

}  // namespace platform::events
