#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/gameScene/activity/ActivityFixture.h"
#include "game/managers/ActivityManager.h"
#include "game/net/ApiLoader.h"
#include "game/net/Gameinitialization.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "tools/server/PlayerStore.h"

namespace game_test {

// A player on the main page whose stored state a test shapes (skill chapters, forge maps and
// materials) and then takes over as the game's login does.
class ChapterForgeFixture : public ActivityFixture {
protected:
    using Json = platform::Json;

    void TearDown() override { ActivityFixture::TearDown(); }

    int64_t playerId() const { return std::stoll(*game::net::ApiLoader::openId); }

    // Changes the player's stored state (between requests: the server holds no transaction).
    void editStored(const std::function<void(Json&)>& change) {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        Json state = *players.player(playerId());
        change(state);
        players.savePlayer(playerId(), state);
    }
    Json stored() {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        return *players.player(playerId());
    }

    // Logs in again and hands the login data to the game's managers, as at start.
    void relogin() {
        Json data;
        platform::make<game::net::ApiLoader>(false)->load(
            game::net::ApiLoader::LOGIN, {},
            platform::Function([&](const platform::Value& v) { data = platform::toJson(v); }));
        waitFor([&] { return !data.is_null(); });
        platform::make<game::net::Gameinitialization>()->setLoginData(data);
    }

    // The first skill of the configuration of that rarity (and kind, when not 0).
    static int32_t skillOf(const std::string& rarity, int32_t kind = 0) {
        int32_t found = 0;
        game::tools::Record::forEachRow(
            game::tools::Config::gi().skill, [&](const std::string& key, const Json& row) {
                if (found || game::tools::Record::textField(row, "rarity") != rarity) return;
                if (kind && game::tools::Record::intField(row, "type") != kind) return;
                found = std::stoi(key);
            });
        return found;
    }

    // Gives the player chapters: skill -> the held counts of its fragments 1, 2, ...
    static void giveChapters(Json& state,
                             const std::vector<std::pair<int32_t, std::vector<int>>>& chapters) {
        state["skill_block_list"] = Json::array();
        state["user_block_items"] = Json::array();
        for (const auto& [skill, counts] : chapters) {
            state["skill_block_list"].push_back(skill);
            for (size_t part = 0; part < counts.size(); ++part)
                if (counts[part] > 0)
                    state["user_block_items"].push_back(
                        Json{{"skillId", skill}, {"blockType", part + 1}, {"num", counts[part]}});
        }
    }
};

}  // namespace game_test
