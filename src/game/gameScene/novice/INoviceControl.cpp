#include "game/gameScene/novice/INoviceControl.h"

#include "game/managers/UserInfo.h"
#include "platform/Trace.h"

namespace game::gameScene::novice {
namespace {

class TracedNoviceControl : public INoviceControl {
public:
    void addTo(engine::display::Sprite*) override {
        platform::trace("tutorial overlay: not built yet (tutorial value " +
                        std::to_string(managers::UserInfo::gi().guide) + ")");
    }
};

// Returns the pointer by reference so that install can overwrite it; it is not owned, so nothing
// here deletes the tutorial.
INoviceControl*& installedTutorial() {
    static INoviceControl* tutorial = nullptr;
    return tutorial;
}

}  // namespace

INoviceControl& INoviceControl::gi() {
    static TracedNoviceControl standIn;
    return installedTutorial() ? *installedTutorial() : standIn;
}

void INoviceControl::install(INoviceControl* tutorial) {
    installedTutorial() = tutorial;
}

bool INoviceControl::installed() {
    return installedTutorial() != nullptr;
}

}  // namespace game::gameScene::novice
