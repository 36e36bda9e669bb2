#include "app/TracedPlaceholder.h"

#include <set>
#include <string>

#include "game/gameScene/SceneController.h"
#include "platform/Trace.h"

namespace app {

void TracedPlaceholder::switchIn() {
    PlaceholderScene::switchIn();
    platform::testTrace("scene " + slot());
}

void TracedPlaceholder::registerForAllSlots() {
    using game::gameScene::SceneController;
    // The slots registered here before: a second call leaves them as they are.
    static std::set<std::string> traced;
    for (const auto& slot : SceneController::slotNames()) {
        if (!traced.insert(slot).second && SceneController::factoryOf(slot)) continue;
        // A screen the game has built is kept, and traced each time it is ready to be shown.
        if (auto own = SceneController::factoryOf(slot)) {
            SceneController::registerFactory(slot, [slot, own](const platform::Function& loadOver) {
                auto scene = own(loadOver);
                scene->addEventListener(
                    game::gameScene::Scene::SCENEREADY,
                    platform::Function([slot] { platform::testTrace("scene " + slot); }));
                return scene;
            });
            continue;
        }
        SceneController::registerFactory(slot, [slot](const platform::Function& loadOver) {
            return platform::Ref<engine::display::DisplayObject>(
                platform::make<TracedPlaceholder>(slot, PlaceholderScene::Ready::AtOnce, loadOver));
        });
    }
}

}  // namespace app
