/*
 * Checks two drawing helpers of BaseManager: a background strip built from slices of one texture,
 * and the teardown of a list together with the pictures its items hold. The display objects are
 * real engine objects, so results are read from quad counts, bounds and parent links. Both tests
 * end by resetting the game, because the manager is reached through its shared gi() instance.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "game/managers/BaseManager.h"
#include "platform/PropertyTable.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace {

using game::managers::BaseManager;
using platform::make;
using platform::Ref;

class BaseManagerDrawTest : public engine_test::EngineFixture {};

TEST_F(BaseManagerDrawTest, BackgroundStripIsOneBatchOfSlices) {
    auto texture = engine::textures::Texture::fromColor(16, 8, 0xFF336699);
    auto strip = BaseManager::gi().getBgImage(texture.get(), 5, 4, 8);
    // Five slices of width 4 lie side by side, so the bounds below are 5 x 4 = 20 wide, not the
    // texture's own 16.
    EXPECT_EQ(strip->numQuads(), 5);
    const auto bounds = strip->getBounds(strip.get());
    EXPECT_DOUBLE_EQ(bounds.width, 20);
    EXPECT_DOUBLE_EQ(bounds.height, 8);
    // A count of zero or less still gives a strip object, just one without quads.
    EXPECT_EQ(BaseManager::gi().getBgImage(texture.get(), 0, 4, 8)->numQuads(), 0);
    EXPECT_EQ(BaseManager::gi().getBgImage(texture.get(), -3, 4, 8)->numQuads(), 0);
    texture->dispose();
    game::resetGame();
}

// A list item as the game's panels make them: display objects under "icon" or "content".
class Item : public platform::Object {
public:
    Ref<engine::display::DisplayObject> icon, content;
    Ref<engine::display::DisplayObject> getIcon() const { return icon; }
    Ref<engine::display::DisplayObject> getContent() const { return content; }
    const platform::PropertyTable* properties() const override { return &table(); }
    // Built once, on the first call; it lets code that holds a plain Object reach the getters by
    // key.
    static const platform::PropertyTable& table() {
        static platform::PropertyTable t = [] {
            platform::PropertyTable p;
            p.add<Item>("icon", &Item::getIcon);
            p.add<Item>("content", &Item::getContent);
            return p;
        }();
        return t;
    }
};

class Bare : public platform::Object {};

TEST_F(BaseManagerDrawTest, DisposeListRemovesItemPicturesAndTheList) {
    auto list = make<toolkit::controls::List>();
    auto holder = make<engine_test::Group>();
    auto first = make<Item>();
    first->icon = make<engine::display::Quad>(4, 4);
    first->content = make<engine::display::Quad>(4, 4);
    // Its icon stays null, so the search for a picture has to move on to content.
    auto second = make<Item>();
    second->content = make<engine::display::Quad>(4, 4);
    holder->addChild(first->icon.get());
    holder->addChild(first->content.get());
    holder->addChild(second->content.get());
    list->addChild(make<engine::display::Quad>(2, 2).get());
    ASSERT_GT(list->numChildren(), 0);

    auto data = make<toolkit::data::ListCollection>();
    data->push(first);
    data->push(make<Bare>());
    data->push(second);
    BaseManager::gi().disposeList(data.get(), list.get());
    EXPECT_EQ(data->length(), 0);
    EXPECT_EQ(first->icon->parent(), nullptr);
    // Only the first picture key an item has is taken away.
    EXPECT_EQ(first->content->parent(), holder.get());
    EXPECT_EQ(second->content->parent(), nullptr);
    EXPECT_EQ(list->numChildren(), 0);
    // Null for both the data and the list is accepted.
    BaseManager::gi().disposeList(nullptr, nullptr);
    game::resetGame();
}

}  // namespace
