/*
 * Offers the store an empty sprite as its panel and answers the list and tab calls with trace
 * lines alone; no rows are kept or shown.
 */
#include "game/gameScene/store/StorePropsStandIn.h"

#include <string>

#include "platform/Trace.h"

namespace game::gameScene::store {

// Goes through the same maker hook as StorePropsPanel::install, so StoreScene runs unchanged with
// either panel.
void StorePropsStandIn::install() {
    IStorePropsPanel::install(
        [] { return platform::Ref<platform::Object>(platform::make<StorePropsStandIn>()); });
}

void StorePropsStandIn::onStoreData(const std::vector<platform::Value>& shopItems,
                                    const std::vector<platform::Value>& packItems) {
    // Only the sizes are traced; the records themselves are dropped.
    platform::trace("[StorePropsStandIn] onStoreData " + std::to_string(shopItems.size()) + " " +
                    std::to_string(packItems.size()));
}

void StorePropsStandIn::setStoreLaber(int32_t tab) {
    platform::trace("[StorePropsStandIn] setStoreLaber " + std::to_string(tab));
}

void StorePropsStandIn::addList() {
    platform::trace("[StorePropsStandIn] addList");
}

void StorePropsStandIn::removeList() {
    platform::trace("[StorePropsStandIn] removeList");
}

}  // namespace game::gameScene::store
