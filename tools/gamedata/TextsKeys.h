#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tools::gamedata {

// The keys the game looks up in the texts table, read from a list of lines
// "<part> <key> <arguments>" (blank lines and lines starting with '#' are skipped).
class TextsKeys {
public:
    struct Key {
        std::string part;  // "button", "UI", "sentence", "activity", "remote"
        std::string key;
        int arguments = 0;
    };

    static TextsKeys parse(std::istream& in);
    static TextsKeys load(const std::string& path);

    const std::vector<Key>& keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

}  // namespace tools::gamedata
