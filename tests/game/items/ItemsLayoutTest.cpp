#include <gtest/gtest.h>

#include "app/WidgetGallery.h"
#include "engine/display/DisplayObjectContainer.h"
#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/items/Card.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Config.h"
#include "game/tools/TextureCache.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kItemsDrawn = kStrictLayout;

// The gallery's page of item widgets as the program shows it ("--widget-gallery"): the main
// class with the program's wiring, the generated art, pictures and configuration, the page
// opened by its button. Every widget's pictures arrive and the page passes the layout check.
class ItemsLayoutTest : public StartUpFixture {
protected:
    void startGallery() {
        nativeStage = platform::make<platform::display::Stage>(640, 960);
        mainClass = platform::make<game::MainClass>(
            nativeStage.get(), engine::core::Engine::RootClass::of<app::WidgetGallery>("gallery"));
        engineObject = mainClass->engine();
        loop().runPosted();
        engineObject->stop(true);
    }
};

TEST_F(ItemsLayoutTest, TheItemWidgetsPagePassesTheLayoutCheck) {
    platform::TraceCapture traces;
    startGallery();
    auto* gallery = dynamic_cast<app::WidgetGallery*>(engineObject->root());
    ASSERT_NE(gallery, nullptr);
    auto* open = dynamic_cast<game::tools::BaseButton*>(
        static_cast<engine::display::DisplayObjectContainer*>(gallery->getChildAt(1))
            ->getChildByName("items"));
    ASSERT_NE(open, nullptr);
    open->callBackFunc()();
    ASSERT_TRUE(traces.contains("gallery page items"));
    waitLong([&traces] {
        for (const char* shown : {"card face picture shown", "card head shown",
                                  "equipment icon shown", "item slot shown", "reward icon shown"})
            if (!traces.contains(shown)) return false;
        return true;
    });
    EXPECT_FALSE(traces.contains("no picture")) << traces.text();
    EXPECT_FALSE(traces.contains("no card atlas")) << traces.text();
    expectLayoutOk(gallery, "the item widgets", kItemsDrawn);
}

}  // namespace
}  // namespace game_test
