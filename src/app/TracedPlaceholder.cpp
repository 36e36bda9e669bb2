#include "app/TracedPlaceholder.h"

#include "game/gameScene/SceneController.h"
#include "platform/Trace.h"

namespace app {

void TracedPlaceholder::switchIn() {
    PlaceholderScene::switchIn();
    platform::trace("scene " + slot());
}

void TracedPlaceholder::registerForAllSlots() {
    using game::gameScene::SceneController;
    for (const auto& slot : SceneController::slotNames())
        SceneController::registerFactory(slot, [slot](const platform::Function& loadOver) {
            return platform::Ref<engine::display::DisplayObject>(
                platform::make<TracedPlaceholder>(slot, PlaceholderScene::Ready::AtOnce, loadOver));
        });
}

}  // namespace app
