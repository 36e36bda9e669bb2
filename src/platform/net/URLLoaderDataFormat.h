/*
 * Names the two forms in which URLLoader can deliver its data.
 */
#pragma once

namespace platform::net {

class URLLoaderDataFormat {
public:
    URLLoaderDataFormat() = delete;
    static constexpr const char* BINARY = "binary";
    static constexpr const char* TEXT = "text";
};

}  // namespace platform::net
