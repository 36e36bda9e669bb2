/*
 * Drives a list item renderer through whole frames and checks which label, icon and accessory it
 * takes from its data, where it puts them and what size it ends up with. Tests change data or
 * properties and then call frame(), because layout results are read after validation, not straight
 * from the setters. Labels come from a text renderer with fixed metrics, so expected coordinates
 * can be worked out by hand from character counts, paddings and gaps. The press test moves the
 * loop's clock forward to get past the delay before the down state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/TextRendererDouble.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/ControlFixture.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/events/ToolkitEventType.h"

namespace {

using engine::display::Quad;
using platform::DynamicObject;
using platform::make;
using platform::Ref;
using platform::Value;
using toolkit::controls::renderers::DefaultListItemRenderer;

using toolkit_test::kInfinity;

// A renderer on the stage that belongs to a list (not shown), with labels drawn by the
// fixed-metric text renderer (10 units a character, 20 a line).
class ItemRendererTest : public toolkit_test::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // Set after the base SetUp and before the renderer has had a frame, so the label it
        // creates is the fixed-metric one. The factory is static, so it also serves renderers made
        // inside a test.
        toolkit::core::ToolkitControl::defaultTextRendererFactory = [] {
            return toolkit::core::InterfaceRef<toolkit::core::ITextRenderer>(
                make<toolkit_test::TextRendererDouble>());
        };
        owner = make<toolkit::controls::List>();
        renderer = make<DefaultListItemRenderer>();
        renderer->setOwner(owner.get());
        root()->addChild(renderer);
    }
    void TearDown() override {
        // The references go before the base fixture takes down what it set up, so the test holds
        // no controls by then.
        renderer = nullptr;
        owner = nullptr;
        ControlFixture::TearDown();
    }
    static Value record(std::initializer_list<std::pair<std::string, Value>> entries) {
        return Value(make<DynamicObject>(entries));
    }
    static Ref<Quad> box(double width, double height) { return make<Quad>(width, height); }
    engine::display::DisplayObject* label() const {
        return renderer->labelTextRendererForTesting()->asDisplayObject();
    }
    // Lays the renderer out again without a change of its own.
    void relayout() {
        // Adding 0 keeps an unset gap at NaN, which compares unequal even to itself; a gap already
        // set to a number would come back equal.
        renderer->setAccessoryGap(renderer->accessoryGap() + 0);  // NaN: always restyles
        // The padding goes up by one and back with a frame after each step, so a padding of 2 is
        // laid out as 3 and then as 2 again. Callers can compare against the same numbers after
        // every call.
        renderer->setPaddingTop(renderer->paddingTop() + 1);
        frame();
        renderer->setPaddingTop(renderer->paddingTop() - 1);
        frame();
    }

    Ref<toolkit::controls::List> owner;
    Ref<DefaultListItemRenderer> renderer;
};

// The cases share one renderer, so each one also has to replace what the case before it left: the
// zero item must clear "plain".
TEST_F(ItemRendererTest, TheLabelComesFromTheFirstRuleThatApplies) {
    const struct {
        const char* what;
        Value item;
        std::string label;
    } cases[] = {
        {"the label key", record({{"label", "Sword"}}), "Sword"},
        {"a number under the key", record({{"label", 12}}), "12"},
        {"no label key", record({{"name", "x"}}), "[object Object]"},
        {"a JSON record", Value::fromJson({{"label", 2.5}}), "2.5"},
        {"a number item", Value(7), "7"},
        {"a string item", Value("plain"), "plain"},
        {"zero is no data", Value(0), ""},
        {"null", Value(nullptr), ""},
    };
    for (const auto& c : cases) {
        renderer->setData(c.item);
        frame();
        EXPECT_EQ(renderer->label(), c.label) << c.what;
    }
    // A label function comes before the rules above and gets the whole item: the string item "x"
    // would give "x" by itself, and gives "fn:x" through the function.
    renderer->setLabelFunction(
        [](const Value& item) { return Value("fn:" + platform::toString(item)); });
    renderer->setData(Value("x"));
    frame();
    EXPECT_EQ(renderer->label(), "fn:x");
}

TEST_F(ItemRendererTest, IconAndAccessoryFromItemsAreBorrowedNeverDisposed) {
    auto icon = box(30, 30);
    auto accessory = box(20, 10);
    renderer->setData(record({{"label", "a"}, {"icon", icon}, {"accessory", accessory}}));
    frame();
    EXPECT_EQ(renderer->currentIconForTesting(), icon.get());
    EXPECT_EQ(renderer->accessoryForTesting(), accessory.get());
    EXPECT_EQ(icon->parent(), renderer.get());
    EXPECT_EQ(accessory->parent(), renderer.get());

    // An item with a value that is not a display object shows none, and the old ones go.
    renderer->setData(record({{"label", "b"}, {"icon", "not a picture"}}));
    frame();
    EXPECT_EQ(renderer->currentIconForTesting(), nullptr);
    EXPECT_EQ(renderer->accessoryForTesting(), nullptr);
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_EQ(accessory->parent(), nullptr);

    // Both objects go back in so that dispose() runs while the renderer holds them. It has to
    // detach them without disposing them, since they belong to the item.
    renderer->setData(record({{"icon", icon}, {"accessory", accessory}}));
    frame();
    renderer->removeFromParent();
    renderer->dispose();
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_EQ(accessory->parent(), nullptr);
    // Still whole: they can be shown elsewhere.
    root()->addChild(icon);
    EXPECT_EQ(icon->width(), 30);
}

// Data set while there is no owner is kept, not dropped: once the owner is back, the next frame
// shows the same item without another setData().
TEST_F(ItemRendererTest, WithoutAnOwnerNothingOfTheItemIsShown) {
    auto icon = box(30, 30);
    renderer->setOwner(nullptr);
    renderer->setData(record({{"label", "a"}, {"icon", icon}}));
    frame();
    EXPECT_EQ(renderer->label(), "");
    EXPECT_EQ(renderer->currentIconForTesting(), nullptr);
    renderer->setOwner(owner.get());
    frame();
    EXPECT_EQ(renderer->label(), "a");
    EXPECT_EQ(renderer->currentIconForTesting(), icon.get());
}

TEST_F(ItemRendererTest, AnAccessoryTextIsTheRenderersOwnAndIsDisposedWithIt) {
    // Set before any accessory text exists, so the colour has to be stored and applied by property
    // name when the text renderer is created.
    renderer->accessoryLabelProperties()->setProperty("textColor", 0xFF0000);
    renderer->setData(record({{"accessoryLabel", 5}}));
    frame();
    auto* text = renderer->accessoryLabelForTesting();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "5");
    EXPECT_EQ(dynamic_cast<toolkit_test::TextRendererDouble*>(text)->textColor(), 0xFF0000u);
    EXPECT_EQ(renderer->accessoryForTesting(), text->asDisplayObject());
    // A text accessory is followed for its size only.
    EXPECT_TRUE(text->asEventDispatcher()->hasEventListener("resize"));
    EXPECT_FALSE(text->asEventDispatcher()->hasEventListener("touch"));
    renderer->setData(record({{"accessoryLabel", "six"}}));
    frame();
    EXPECT_EQ(renderer->accessoryLabelForTesting(), text);  // reused
    EXPECT_EQ(text->text(), "six");
    renderer->setData(record({{"label", "none"}}));
    frame();
    EXPECT_EQ(renderer->accessoryLabelForTesting(), nullptr);
}

// The label is 10 characters, so 100 by 20, and padding 5 on each side makes 110 by 30. The skin
// is 200 by 10. Width and height are chosen separately: 200 from the skin, 30 from the content.
TEST_F(ItemRendererTest, MeasuresTheLargestOfChildrenAndSkin) {
    renderer->setDefaultSkin(box(200, 10).get());
    renderer->setPadding(5);
    renderer->setData(record({{"label", "abcdefghij"}}));
    frame();
    EXPECT_EQ(renderer->width(), 200);
    EXPECT_EQ(renderer->height(), 30);

    // No label: an icon on the left with its gap, paddings 0, no skin.
    auto bare = make<DefaultListItemRenderer>();
    bare->setOwner(owner.get());
    // The gap counts although the empty label measures 0 by 0: 30 for the icon plus 10 gives 40,
    // while the height is the icon's 16.
    bare->setGap(10);
    bare->setData(record({{"label", ""}, {"icon", box(30, 16)}}));
    root()->addChild(bare);
    frame();
    EXPECT_EQ(bare->width(), 40);
    EXPECT_EQ(bare->height(), 16);
}

// With paddings of 0 the manual offsets are the final coordinates. The loop checks them before and
// after repeated layouts, so an offset added on top of the last position would show up as a drift.
TEST_F(ItemRendererTest, TheGamesManualPlacementHoldsOverEveryLayout) {
    renderer->setDefaultSkin(box(300, 80).get());
    renderer->setIconPosition("manual");
    renderer->setAccessoryPosition("manual");
    renderer->setIconOffsetX(40);
    renderer->setIconOffsetY(20);
    renderer->setAccessoryOffsetX(170);
    renderer->setAccessoryOffsetY(20);
    renderer->setHorizontalAlign("left");
    renderer->setVerticalAlign("top");
    auto icon = box(100, 50);
    auto accessory = box(90, 40);
    renderer->setData(record({{"label", "x"}, {"icon", icon}, {"accessory", accessory}}));
    frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icon->x(), 40);
        EXPECT_EQ(icon->y(), 20);
        EXPECT_EQ(accessory->x(), 170);
        EXPECT_EQ(accessory->y(), 20);
        relayout();
    }
    EXPECT_EQ(renderer->width(), 300);
    EXPECT_EQ(renderer->height(), 80);
}

// Manual placement starts from the padding: x is 2 + 3 = 5 and y is 2 + 4 = 6. Relayout takes the
// top padding to 3 for one frame, yet y must be back at 6 afterwards.
TEST_F(ItemRendererTest, AnAccessoryAtAnUnknownPositionIsPlacedAsManual) {
    renderer->setPadding(2);
    renderer->setAccessoryPosition("sideways");
    renderer->setAccessoryOffsetX(3);
    renderer->setAccessoryOffsetY(4);
    auto accessory = box(20, 10);
    renderer->setData(record({{"label", "abc"}, {"accessory", accessory}}));
    frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(accessory->x(), 5) << i;
        EXPECT_EQ(accessory->y(), 6) << i;
        relayout();
    }
}

// The label is 50 wide and alone would sit at (200 - 50) / 2 = 75. The accessory gap is still
// unset here, so the general gap of 10 separates label and accessory.
TEST_F(ItemRendererTest, PlacesTheAccessoryBesideTheLabel) {
    renderer->setSize(200, 40);
    auto accessory = box(20, 10);
    auto icon = box(30, 30);
    renderer->setData(record({{"label", "abcde"}, {"accessory", accessory}}));
    renderer->setGap(10);
    frame();
    // Centred together: the label moves left by half of accessory width and gap.
    EXPECT_EQ(label()->x(), 75 - 15);
    EXPECT_EQ(accessory->x(), 60 + 50 + 10);
    EXPECT_EQ(accessory->y(), 15);

    // An infinite gap pushes the two apart to the edges: the accessory ends at the right, 200 - 20
    // = 180, and the label starts at 0. Vertically the label stays centred, (40 - 20) / 2 = 10.
    renderer->setAccessoryGap(kInfinity);
    frame();
    EXPECT_EQ(accessory->x(), 180);
    EXPECT_EQ(label()->x(), 0);
    EXPECT_EQ(label()->y(), 10);

    // Both gaps infinite: the accessory at the right edge, the icon at the left, the label
    // centred between them.
    renderer->setGap(kInfinity);
    // The icon covers 0 to 30 and the accessory starts at 180, so the middle of the free space is
    // 105, and a label 50 wide starts at 105 - 25 = 80.
    renderer->setLayoutOrder("labelAccessoryIcon");
    renderer->setData(record({{"label", "abcde"}, {"accessory", accessory}, {"icon", icon}}));
    frame();
    EXPECT_EQ(accessory->x(), 180);
    EXPECT_EQ(icon->x(), 0);
    EXPECT_EQ(label()->x(), 80);
}

// The wait is 250 counted from the first press: nothing shows at 249, and one more step is enough
// even though a second press came in between. Going back to "up" takes effect at once, with no
// wait.
TEST_F(ItemRendererTest, APressShowsDownOnlyAfterTheDelayAndTheOwnersScrollCancelsIt) {
    renderer->setDefaultSkin(box(60, 20).get());
    frame();
    renderer->setCurrentState("down");
    loop().advance(249);
    EXPECT_EQ(renderer->currentState(), "up");
    renderer->setCurrentState("down");  // a second press does not restart the wait
    loop().advance(1);
    EXPECT_EQ(renderer->currentState(), "down");
    renderer->setCurrentState("up");
    EXPECT_EQ(renderer->currentState(), "up");

    // With no touch held, the scroll start leaves the waiting press alone, so advancing by 300
    // passes the 250 and the down state appears.
    renderer->setCurrentState("down");
    owner->dispatchEventWith(toolkit::events::ToolkitEventType::SCROLL_START);  // no touch held
    loop().advance(300);
    EXPECT_EQ(renderer->currentState(), "down");
}

}  // namespace
