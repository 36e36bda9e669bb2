#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLRequestMethod.h"

namespace platform::net {

// What a URL loader asks for: the URL, the method and, for POST, a text body with its type.
class URLRequest : public Object {
public:
    explicit URLRequest(std::string url = "") : mUrl(std::move(url)) {}
    PLATFORM_CLASS_NAME("platform.net::URLRequest")

    const std::string& url() const { return mUrl; }
    void setUrl(std::string url) { mUrl = std::move(url); }
    const std::string& method() const { return mMethod; }
    // Anything but GET or POST throws ArgumentError.
    void setMethod(const std::string& method);
    const std::string& data() const { return mData; }
    void setData(std::string data) { mData = std::move(data); }
    const std::string& contentType() const { return mContentType; }
    void setContentType(std::string type) { mContentType = std::move(type); }
    const std::vector<URLRequestHeader>& requestHeaders() const { return mHeaders; }
    void setRequestHeaders(std::vector<URLRequestHeader> headers) { mHeaders = std::move(headers); }

private:
    std::string mUrl;
    std::string mMethod = URLRequestMethod::GET;
    std::string mData;
    std::string mContentType = "application/x-www-form-urlencoded";
    std::vector<URLRequestHeader> mHeaders;
};

}  // namespace platform::net
