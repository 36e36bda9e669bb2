/*
 * Converts between an ordered list of names and one space-separated text, and edits the list by
 * name. Only setValue can bring in repeats or empty pieces, as add and toggle append a name only
 * when it is missing. No listener is told of a change.
 */
#include "toolkit/core/TokenList.h"

#include <algorithm>

namespace toolkit::core {

std::string TokenList::value() const {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += names[i];
    }
    return joined;
}

// Two spaces in "a  b" give "a", "" and "b", and an empty text gives one empty name, so the length
// is then 1, not 0.
void TokenList::setValue(std::string_view value) {
    names.clear();
    size_t start = 0;
    while (true) {
        const size_t space = value.find(' ', start);
        if (space == std::string_view::npos) {
            names.emplace_back(value.substr(start));
            return;
        }
        names.emplace_back(value.substr(start, space - start));
        start = space + 1;
    }
}

const std::string* TokenList::item(int32_t index) const {
    if (index < 0 || index >= length()) return nullptr;
    return &names[static_cast<size_t>(index)];
}

void TokenList::add(std::string_view name) {
    if (!contains(name)) names.emplace_back(name);
}

void TokenList::remove(std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) names.erase(found);
}

void TokenList::toggle(std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        names.emplace_back(name);
    } else {
        names.erase(found);
    }
}

bool TokenList::contains(std::string_view name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace toolkit::core
