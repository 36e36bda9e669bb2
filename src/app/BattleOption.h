#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "platform/Value.h"

namespace app {

// The program option "--battle FILE [--type N]": a battle reply saved by "--battle-out" shown
// on the battle field as round 1 begins: both line-ups load, one fighter after another, and
// enter the field. The program traces "battle field ready" once both sides have taken their
// places. A file that is too large, no JSON object, nested too deeply or no reply the replay
// can read is refused before any window opens.
class BattleOption : public engine::display::Sprite {
public:
    static constexpr size_t MAX_BYTES = 4u << 20;
    static constexpr int MAX_DEPTH = 64;
    static inline std::string file;
    static inline int32_t type = 1;

    // The reply in the file; none, with the reason, when it is refused.
    static std::optional<platform::Json> load(const std::string& path, std::string& reason);

    BattleOption();
    ~BattleOption() override;
    PLATFORM_CLASS_NAME("app::BattleOption")

private:
    void onLoaded();
    void onLayOver();

    platform::Ref<game::gameScene::battle::BatPersonLayer> mSelf;
    platform::Ref<game::gameScene::battle::BatPersonLayer> mRival;
    int mLoaded = 0;
    int mLaid = 0;
};

}  // namespace app
