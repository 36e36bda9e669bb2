/*
 * Reads the texts table line by line and checks each entry before storing it, so a returned table
 * holds only entries that passed. parse splits the line, then tests the part, the key's uniqueness
 * and the placeholders; the first failure throws with the line's number. load only opens the file
 * for it.
 */
#include "TextsTable.h"

#include <fstream>
#include <set>
#include <stdexcept>

namespace tools::gamedata {
namespace {

const std::set<std::string> kParts = {"button", "UI", "sentence", "activity", "remote"};

bool shownAsStored(const std::string& part) {
    return part == "UI" || part == "remote";
}

}  // namespace

int TextsTable::placeholderCount(const std::string& text) {
    std::vector<int> seen;
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // Braces without digits, such as "{}" or "{name}", count as plain text.
        if (end == at + 1 || end >= text.size() || text[end] != '}') continue;
        // Indexes have one digit, so "{10}" is refused and a text holds at most ten placeholders.
        if (end - at - 1 > 1) return -1;
        const int index = text[at + 1] - '0';
        // Skipped indexes stay at zero: "{0} {2}" leaves 1, 0, 1 and fails the last loop, while
        // "{1} {0}" gives 2.
        if (index >= static_cast<int>(seen.size())) seen.resize(static_cast<size_t>(index) + 1);
        if (++seen[static_cast<size_t>(index)] > 1) return -1;
    }
    for (int count : seen)
        if (count != 1) return -1;
    return static_cast<int>(seen.size());
}

TextsTable TextsTable::parse(std::istream& in) {
    TextsTable result;
    std::set<std::pair<std::string, std::string>> keys;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return of a file with Windows line ends, which would otherwise become
        // part of the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("texts line " + std::to_string(number) + ": " + why);
        };
        const size_t partEnd = line.find(' ');
        // A missing first space carries npos over, so one test below covers both separators. The
        // text is all that follows the second space, further spaces included.
        const size_t keyEnd = partEnd == std::string::npos ? partEnd : line.find(' ', partEnd + 1);
        if (keyEnd == std::string::npos || keyEnd == partEnd + 1 || keyEnd + 1 >= line.size())
            fail("is not \"part key text\"");
        Entry entry{line.substr(0, partEnd), line.substr(partEnd + 1, keyEnd - partEnd - 1),
                    line.substr(keyEnd + 1), 0};
        if (!kParts.count(entry.part)) fail("unknown part \"" + entry.part + "\"");
        // The same key may stand in two different parts.
        if (!keys.insert({entry.part, entry.key}).second)
            fail("\"" + entry.key + "\" is already in part " + entry.part);
        entry.placeholders = placeholderCount(entry.text);
        if (entry.placeholders < 0) fail("placeholders are not {0} to {n-1}, each once");
        // The search is for a backslash followed by the letter n, as a line cannot hold a real
        // line break.
        if (shownAsStored(entry.part) &&
            (entry.placeholders > 0 || entry.text.find("\\n") != std::string::npos))
            fail("the " + entry.part + " part is shown as stored: no placeholders, no \\n");
        result._entries.push_back(std::move(entry));
    }
    return result;
}

TextsTable TextsTable::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return parse(in);
}

}  // namespace tools::gamedata
