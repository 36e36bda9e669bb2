#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::server {

// The parameters of one request: "key=value" pairs joined by "&", percent-encoded ("+" is a
// space), from the query and from the form body. A key given twice keeps its last value, so
// the pairs the client appends last ("serverId", "openId") win over the caller's.
class FormParams {
public:
    static constexpr size_t maxPairs = 256;

    // Adds the pairs of one encoded text. Returns false (and adds nothing) when the text has a
    // broken escape, more pairs than allowed or an empty key.
    bool addEncoded(std::string_view text);

    std::optional<std::string> get(std::string_view key) const;
    std::string getOr(std::string_view key, std::string fallback) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return _pairs; }

    static std::optional<std::string> decode(std::string_view text);
    // The value of a hexadecimal digit, or -1.
    static int hexValue(char c);

private:
    std::vector<std::pair<std::string, std::string>> _pairs;
};

}  // namespace tools::server
