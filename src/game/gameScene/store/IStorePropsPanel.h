#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::gameScene::store {

// The shop panel of the store's props and gifts tabs as the store scene drives it: the shop's
// two lists when they arrive, the tab to show, and the shared item list taken in and handed back
// as the scene is switched in and out. The program installs the maker of its panel; a store
// built with none traces that the seam is unset.
class IStorePropsPanel {
public:
    using Maker = std::function<platform::Ref<platform::Object>()>;

    virtual ~IStorePropsPanel() = default;
    virtual engine::display::DisplayObject* display() = 0;
    virtual void onStoreData(const std::vector<platform::Value>& shopItems,
                             const std::vector<platform::Value>& packItems) = 0;
    virtual void setStoreLaber(int32_t tab) = 0;
    virtual void addList() = 0;
    virtual void removeList() = 0;

    static void install(Maker maker) { sMaker = std::move(maker); }
    static bool installed() { return static_cast<bool>(sMaker); }
    // A new panel, or null when no maker is installed.
    static platform::Ref<platform::Object> make() { return sMaker ? sMaker() : nullptr; }

private:
    static inline Maker sMaker;
};

}  // namespace game::gameScene::store
