#pragma once

#include <string>
#include <string_view>

namespace tools::server {

// The SHA-256 digest of a sign-in or session token in hexadecimal: what the server keeps of a
// token.
class TokenDigest {
public:
    static std::string of(std::string_view token);
    // 128 random bits in hexadecimal (a session's token).
    static std::string randomToken();
};

}  // namespace tools::server
