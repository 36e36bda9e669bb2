#pragma once

#include <string_view>

#include "platform/Value.h"

namespace game::tools {

// The client's static game data: one table per configuration file, each the parsed JSON object
// of that file (the lang file under `langConfig`). Null until the configuration sync fills them;
// afterwards only read.
class Config {
public:
    using Json = platform::Json;
    // The deepest nesting of arrays and objects a configuration file may have.
    static constexpr int MAX_DEPTH = 64;

    static Config& gi();

    Json baseConfig;
    Json levelConfig;
    Json cards;
    Json cards_partner;
    Json equipments;
    Json skill;
    Json items;
    Json skill_level;
    Json duplicate;
    Json annex;
    Json card_merge;
    Json equipmentMerge;
    Json activity_clogin;
    Json langConfig;

    // The table of a configuration file by its name ("lang" and "langConfig" both name
    // `langConfig`), or nullptr for a name that is no table.
    Json* table(std::string_view fileName);
    // Parses the text of a configuration file into its table. Text that is not a JSON object,
    // or a name that is no table, leaves the table as it was and gives false.
    bool fillFromText(std::string_view fileName, std::string_view text);

private:
    Config() = default;
};

}  // namespace game::tools
