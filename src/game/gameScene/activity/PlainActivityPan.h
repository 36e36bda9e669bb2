#pragma once

#include <cstdint>
#include <string>

#include "game/gameScene/activity/Activity.h"

namespace engine::text {
class TextField;
}

namespace game::gameScene::activity {

// The page of an activity whose own page is not built yet: the activity's background (or the
// shared window background when its atlas has none) and its name.
class PlainActivityPan : public Activity {
public:
    // iconId: the icon record's "id" ("dash", "forge", ..., or a chapter's skill id); name: the
    // chapter's name, or empty for the activity's own name text.
    PlainActivityPan(int32_t type, const std::string& iconId, const std::string& name = "");
    PLATFORM_CLASS_NAME("game.gameScene.activity::PlainActivityPan")

    int32_t type() const { return _type; }
    engine::text::TextField* nameTf() const { return _nameTf; }

private:
    int32_t _type;
    engine::text::TextField* _nameTf = nullptr;
};

}  // namespace game::gameScene::activity
