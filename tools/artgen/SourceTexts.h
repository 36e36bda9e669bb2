#pragma once

#include <string>
#include <vector>

namespace tools::artgen {

// The texts that the game's sources hold: the contents of their string literals (comments and
// code left out), so that the fonts cover every text a screen can show without a hand-kept list.
class SourceTexts {
public:
    // The insides of the string literals of one C++ source, one a line (escapes as written).
    static std::string literals(const std::string& source);
    // Every character outside ASCII in the literals of the .cpp and .h files below the folders,
    // each once, in code point order, as UTF-8.
    static std::string characters(const std::vector<std::string>& folders);
    // Writes `text` to `path` unless the file holds it already (its time then stays).
    static void writeIfChanged(const std::string& path, const std::string& text);
};

}  // namespace tools::artgen
