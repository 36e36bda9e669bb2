#pragma once

#include <string>

namespace platform::net {

// One header of a request or a reply.
struct URLRequestHeader {
    std::string name;
    std::string value;
};

}  // namespace platform::net
