#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// The program option "--texts PART KEY [ARGS...]": loads config_file/lang.txt of the application
// folder into the configuration's lang table and writes what the texts table gives for the key
// (PART is one of button, sentence, activity, UI, area, region, remote, setting).
class TextsOption {
public:
    TextsOption() = delete;

    // words: PART KEY ARGS...; returns the program's exit status.
    static int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};

}  // namespace app
