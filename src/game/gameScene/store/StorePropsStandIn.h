#pragma once

#include "engine/display/Sprite.h"
#include "game/gameScene/store/IStorePropsPanel.h"

namespace game::gameScene::store {

// The shop panel until the shop is built: an empty panel that traces every call it gets
// ("[StorePropsStandIn] setStoreLaber 1"), so that a tab without its shop shows plainly why.
class StorePropsStandIn : public engine::display::Sprite, public IStorePropsPanel {
public:
    PLATFORM_CLASS_NAME("game.gameScene.store::StorePropsStandIn")

    // Installs the stand-in as the store's panel maker.
    static void install();

    engine::display::DisplayObject* display() override { return this; }
    void onStoreData(const std::vector<platform::Value>& shopItems,
                     const std::vector<platform::Value>& packItems) override;
    void setStoreLaber(int32_t tab) override;
    void addList() override;
    void removeList() override;
    bool standIn() const override { return true; }
};

}  // namespace game::gameScene::store
