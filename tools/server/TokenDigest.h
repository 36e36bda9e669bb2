#pragma once

#include <string>
#include <string_view>

namespace tools::server {

// The SHA-256 digest of a sign-in token in hexadecimal: what the server keeps of a token.
class TokenDigest {
public:
    static std::string of(std::string_view token);
};

}  // namespace tools::server
