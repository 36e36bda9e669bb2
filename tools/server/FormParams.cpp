/*
 * Decodes form-encoded text into an ordered list of pairs and looks values up in it. addEncoded
 * may be called several times, as for a query and then a body, and later pairs take precedence
 * because get searches from the end. Both reading methods work on decoded text.
 */
#include "FormParams.h"

namespace tools::server {

int FormParams::hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> FormParams::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // An escape needs two characters after the "%": "%41" passes, while "%4" at the end is
            // refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool FormParams::addEncoded(std::string_view text) {
    // Pairs gather here first and join _pairs at the end, so a failure midway leaves earlier pairs
    // untouched.
    std::vector<std::pair<std::string, std::string>> added;
    size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const size_t eq = piece.find('=');
        // The split at the first "=" precedes decoding, so an encoded "%3D" stays part of its key
        // or value. "a=b=c" gives the value "b=c".
        auto key = decode(piece.substr(0, eq));
        auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                                  : decode(piece.substr(eq + 1));
        if (!key || !value || key->empty()) return false;
        // The limit covers all calls together, not each text.
        if (_pairs.size() + added.size() >= maxPairs) return false;
        added.emplace_back(std::move(*key), std::move(*value));
    }
    _pairs.insert(_pairs.end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    return true;
}

std::optional<std::string> FormParams::get(std::string_view key) const {
    for (auto it = _pairs.rbegin(); it != _pairs.rend(); ++it)
        if (it->first == key) return it->second;
    return std::nullopt;
}

// A key present with an empty value returns that empty value, not the fallback.
std::string FormParams::getOr(std::string_view key, std::string fallback) const {
    auto value = get(key);
    return value ? *value : std::move(fallback);
}

}  // namespace tools::server
