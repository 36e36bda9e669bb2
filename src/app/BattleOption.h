#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "platform/Value.h"

namespace app {

// The program option "--battle FILE [--type N]": a battle reply saved by "--battle-out" shown
// on the battle background as round 1 begins: both line-ups load, one fighter after another,
// and enter the field. The reply and its battle type (1 story stage, 2 duel, 3 daily climb,
// 4 camp tourney, 5 skill-fragment chapter; 1 by default) are kept where the battle hand-over
// keeps them (`DuplicateManager::battleData`, `battleType`), for the screens that read them; the
// field itself looks the same for every type. The program traces "battle field ready" once both
// sides have taken their places. A file that is too large, no JSON object, nested too deeply or
// no reply the replay can read is refused before any window opens, as is a type outside 1 to 5.
class BattleOption : public engine::display::Sprite {
public:
    static constexpr size_t MAX_BYTES = 4u << 20;
    static constexpr int MAX_DEPTH = 64;
    static inline std::string file;
    static inline int32_t type = 1;
    // The embedded battle background picture.
    static constexpr const char* BACKGROUND = "battleBG_3_png";

    // A battle type of the hand-over (1 to 5).
    static bool validType(int32_t value);

    // The reply in the file; none, with the reason, when it is refused.
    static std::optional<platform::Json> load(const std::string& path, std::string& reason);

    BattleOption();
    ~BattleOption() override;
    PLATFORM_CLASS_NAME("app::BattleOption")

private:
    void addBackground();
    void onLoaded();
    void onLayOver();

    platform::Ref<game::gameScene::battle::BatPersonLayer> mSelf;
    platform::Ref<game::gameScene::battle::BatPersonLayer> mRival;
    int mLoaded = 0;
    int mLaid = 0;
};

}  // namespace app
