/*
 * Holds the exact method names that URLRequest::setMethod compares its argument with.
 */
#pragma once

namespace platform::net {

class URLRequestMethod {
public:
    URLRequestMethod() = delete;
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
};

}  // namespace platform::net
