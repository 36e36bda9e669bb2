/*
 * Makes hexadecimal text of tokens with OpenSSL, hashing a given one or drawing a new one, and
 * throws when the library reports failure.
 */
#include "TokenDigest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace tools::server {

namespace {

std::string hexOf(const unsigned char* bytes, size_t length) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        // The high four bits go first: 0x3F becomes "3f".
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 15]);
    }
    return out;
}

}  // namespace

std::string TokenDigest::of(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot digest the sign-in token");
    // SHA-256 sets length to 32, which gives 64 characters.
    return hexOf(digest, length);
}

std::string TokenDigest::randomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    return hexOf(bytes, sizeof bytes);
}

}  // namespace tools::server
