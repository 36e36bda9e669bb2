/*
 * Reads the key list into records, stopping with an exception at the first malformed line; load
 * opens the file and leaves the reading to parse.
 */
#include "TextsKeys.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools::gamedata {

TextsKeys TextsKeys::parse(std::istream& in) {
    TextsKeys result;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Key key;
        // Fields may be separated by several blanks, and whatever follows the number is ignored.
        // The count must be a single digit's worth, 0 to 9.
        if (!(fields >> key.part >> key.key >> key.arguments) || key.arguments < 0 ||
            key.arguments > 9)
            throw std::runtime_error("texts keys line " + std::to_string(number) +
                                     " is not \"part key n\"");
        result._keys.push_back(std::move(key));
    }
    return result;
}

TextsKeys TextsKeys::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return parse(in);
}

}  // namespace tools::gamedata
