/*
 * Holds the parsed configuration tables in one shared object and finds them by file name.
 * fillFromText looks up the table, parses the text and replaces the table's content; a reset entry
 * sets the tables back to null.
 */
#include "game/tools/Config.h"

#include "game/RunState.h"
#include "platform/parseJson.h"

namespace game::tools {

Config& Config::gi() {
    // Built on the first call, so code running during static initialisation can already use it.
    static Config instance;
    return instance;
}

Config::Json* Config::table(std::string_view fileName) {
    if (fileName == "baseConfig") return &baseConfig;
    if (fileName == "levelConfig") return &levelConfig;
    if (fileName == "cards") return &cards;
    if (fileName == "cards_partner") return &cards_partner;
    if (fileName == "equipments") return &equipments;
    if (fileName == "skill") return &skill;
    if (fileName == "items") return &items;
    if (fileName == "skill_level") return &skill_level;
    if (fileName == "duplicate") return &duplicate;
    if (fileName == "annex") return &annex;
    if (fileName == "card_merge") return &card_merge;
    if (fileName == "equipmentMerge") return &equipmentMerge;
    if (fileName == "activity_clogin") return &activity_clogin;
    if (fileName == "lang" || fileName == "langConfig") return &langConfig;
    return nullptr;
}

bool Config::fillFromText(std::string_view fileName, std::string_view text) {
    Json* target = table(fileName);
    if (!target) return false;
    // Configuration files are a few levels deep; a deeper one is refused.
    std::optional<Json> parsed = platform::parseJson(text, MAX_DEPTH);
    // Both checks come before the assignment, so a failed parse keeps the earlier data.
    if (!parsed || !parsed->is_object()) return false;
    *target = std::move(*parsed);
    return true;
}

namespace {
// Clears the tables in place, so pointers from table() stay valid. A new table has to be added
// both here and in table().
const RunState::Entry configRunState{
    RunState::Part::Services, [] {
        auto& config = Config::gi();
        for (auto* table :
             {&config.baseConfig, &config.levelConfig, &config.cards, &config.cards_partner,
              &config.equipments, &config.skill, &config.items, &config.skill_level,
              &config.duplicate, &config.annex, &config.card_merge, &config.equipmentMerge,
              &config.activity_clogin, &config.langConfig})
            *table = nullptr;
    }};
}  // namespace

}  // namespace game::tools
