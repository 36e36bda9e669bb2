#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tools::gamedata {

// The game's worded texts, read from lines "<part> <key> <text>" (blank lines and lines starting
// with '#' are skipped). Every text is checked as it is read: its placeholders are "{0}" to
// "{n-1}", each once, and the parts shown as stored ("UI", "remote") hold neither placeholders
// nor line-break marks.
class TextsTable {
public:
    struct Entry {
        std::string part;  // "button", "UI", "sentence", "activity", "remote"
        std::string key;
        std::string text;
        int placeholders = 0;
    };

    static TextsTable parse(std::istream& in);
    static TextsTable load(const std::string& path);

    // The number of placeholders of a text ("{0}" to "{n-1}", each exactly once), or -1 when
    // they are not numbered that way.
    static int placeholderCount(const std::string& text);

    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace tools::gamedata
