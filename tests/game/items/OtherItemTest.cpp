/*
 * Checks the icon that shows a picture by key, with a frame, a count, a name and an optional tap
 * callback. A key is looked up in the texture cache first and goes to a loader only on a miss, so
 * the callbacks may run inside setImgKey or later, when the test completes the load. Only the key
 * set last may change the picture or reach the callbacks. The count tests run one icon through a
 * series of states, since the plate and the text field persist between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/ItemArt.h"
#include "game/items/ItemsFixture.h"
#include "game/items/OtherItem.h"
#include "game/tools/TextureCache.h"

namespace game_test {
namespace {

using game::items::OtherItem;
using platform::make;
using platform::Ref;

class OtherItemTest : public ItemsFixture {};

TEST_F(OtherItemTest, ACachedPictureIsPlacedBeforeTheKeyReturnsAMissAfterItsLoader) {
    sizes["props_3"] = {60, 60};
    cache("props_3");
    auto item = make<OtherItem>(nullptr, 8);
    int over = 0;
    // Set before the key, because a cached picture reports its arrival before setImgKey returns.
    item->loadOverFun = counter(over);
    item->setImgKey("props_3");
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(loaders.empty()) << "the cache is asked first";
    ASSERT_NE(item->icon(), nullptr);
    EXPECT_EQ(item->icon()->texture(), texture("props_3").get());
    // The 60 by 60 picture is scaled to 90 and centred in the 104 wide frame: 7 + 90 + 7.
    EXPECT_EQ(item->icon()->x(), 7);
    EXPECT_EQ(item->icon()->width(), 90);
    EXPECT_EQ(item->getChildIndex(item->pan()), 0) << "the frame lies below the picture";

    // A miss loads with the icon's kind; the same image takes the new picture.
    auto* image = item->icon();
    item->setImgKey("props_4");
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->loads, std::vector<std::string>{"props_4:1:8"});
    // Still the one call from the cached picture; a miss reports nothing until its loader
    // delivers.
    EXPECT_EQ(over, 1);
    loaders[0]->complete();
    EXPECT_EQ(over, 2);
    EXPECT_EQ(item->icon(), image);
    EXPECT_EQ(image->texture(), texture("props_4").get());
    EXPECT_EQ(image->height(), 90);

    // Kind 0 loads from the other pictures.
    auto plain = make<OtherItem>();
    plain->setImgKey("gift_1");
    EXPECT_EQ(loaders.back()->loads, std::vector<std::string>{"gift_1:1:99"});
    // The getter gives the kind actually used for loading, so the 0 of the constructor reads back
    // as 99.
    EXPECT_EQ(plain->romoteKind(), 99);
}

TEST_F(OtherItemTest, ALatePictureOfAnEarlierKeyNeverShowsAndAFailureReachesTheOwner) {
    // Only props_2 is cached. It can therefore be shown at once while the load of props_1 is still
    // under way, which sets up the late arrival below.
    cache("props_2");
    auto item = make<OtherItem>(nullptr, 8);
    int over = 0, faults = 0;
    item->loadOverFun = counter(over);
    item->loadFaultFun = counter(faults);
    item->setImgKey("props_1");
    item->setImgKey("props_2");
    // The loader delivers the old key after the new one is already shown. The icon must drop it:
    // no change of picture and no second call.
    loaders[0]->deliver("props_1");
    EXPECT_EQ(item->icon()->texture(), texture("props_2").get());
    EXPECT_EQ(over, 1);
    loaders[0]->fail();
    EXPECT_EQ(faults, 0) << "the failed key is no longer wanted";

    item->setImgKey("props_5");
    // The same loader serves this later miss. Now the failing key is the wanted one, so the owner
    // hears of it.
    loaders[0]->fail();
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(item->icon()->texture(), texture("props_2").get()) << "the previous picture stays";
    EXPECT_EQ(over, 1);

    // Disposed during a load: nothing arrives.
    item->setImgKey("props_6");
    item->dispose();
    // The loader still dispatches its event here, so the unchanged counter shows that the disposed
    // icon no longer reacts.
    loaders[0]->complete();
    EXPECT_EQ(over, 1);
}

TEST_F(OtherItemTest, Counts) {
    // The steps build on each other: a plate made by one step is still there for the next. Moving
    // or removing a step changes what the later ones should expect.
    struct Step {
        int32_t num;
        bool isBg;
        bool showZore;
        const char* shown;  // nullptr: no count visible
        bool plate;
    };
    // One icon through the steps, in order.
    const std::vector<Step> steps{
        {0, false, false, nullptr, false},  // a fresh icon shows nothing for 0
        {0, false, true, "0", false},       // showZore shows 0
        {7, false, false, "7", false},
        {5, true, false, "5", true},        // the plate comes, the count moves onto it
        {0, false, false, nullptr, false},  // a refresh to 0 hides count and plate
        {-4, false, true, "0", true},       // below 0 reads 0; the plate stays with the icon
        {12, false, false, "12", true},
    };
    auto item = make<OtherItem>();
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(i);
        item->setNum(s.num, s.isBg, s.showZore);
        // The getter returns the number as given, so the step with -4 reads back -4 although the
        // text shows "0".
        EXPECT_EQ(item->num(), s.num);
        // The text field and the plate are made on first need, so both may be null in the early
        // steps and count as not visible then.
        const bool visible = item->numTf() && item->numTf()->visible();
        EXPECT_EQ(visible, s.shown != nullptr);
        if (s.shown && item->numTf()) {
            EXPECT_EQ(item->numTf()->text(), s.shown);
        }
        EXPECT_EQ(item->numBg() && item->numBg()->visible(), s.plate);
    }
    ASSERT_NE(item->numBg(), nullptr);
    EXPECT_EQ(item->numBg()->x(), 75);
    EXPECT_EQ(item->numBg()->y(), -13);
    // Measured with the "12" of the last step, as the base for the five-digit comparison below.
    const double plateWidth = item->numBg()->width();
    EXPECT_EQ(item->numTf()->x(), 75);
    EXPECT_EQ(item->numTf()->width(), plateWidth);
    EXPECT_EQ(item->getChildIndex(item->numTf()), item->numChildren() - 1) << "on top";
    // Five digits widen the plate to the left; it still ends at the frame's corner and holds
    // every digit.
    item->setNum(12345, false, false);
    EXPECT_EQ(item->numTf()->text(), "12345");
    EXPECT_GT(item->numBg()->width(), plateWidth);
    EXPECT_EQ(item->numBg()->x() + item->numBg()->width(), game::items::ItemArt::COUNT_PLATE_RIGHT);
    EXPECT_EQ(item->numTf()->x(), item->numBg()->x());
    // The text bounds are relative to the field, so the field's x is added to compare them with
    // the plate's edges.
    const auto inked = item->numTf()->textBounds();
    EXPECT_GE(item->numTf()->x() + inked.x, item->numBg()->x());
    EXPECT_LE(item->numTf()->x() + inked.right(), game::items::ItemArt::COUNT_PLATE_RIGHT);
}

TEST_F(OtherItemTest, TapsUnderNumberControl) {
    std::vector<std::string> calls;
    auto item = make<OtherItem>(platform::Function([&calls](int32_t id, int32_t index) {
        calls.push_back(std::to_string(id) + "," + std::to_string(index));
    }));
    item->setImgId(40);
    item->index = 2;
    item->beNumControl(true);
    show(item);
    item->setNum(3);
    tapOn(item->pan());
    EXPECT_TRUE(calls.empty()) << "a count above 0 holds the tap back";
    // Zero is shown here, yet the tap passes: the number decides, not whether a count is visible.
    // The callback gets the image id and the index, hence "40,2".
    item->setNum(0, false, true);
    tapOn(item->pan());
    EXPECT_EQ(calls, std::vector<std::string>{"40,2"});
    item->beNumControl(false);
    // The same count of 3 that held the tap back above no longer does once number control is off.
    item->setNum(3);
    tapOn(item->pan());
    EXPECT_EQ(calls.size(), 2u);

    // Without a callback the icon takes no taps; its name sits under it.
    auto silent = make<OtherItem>();
    show(silent, 300, 300);
    tapOn(silent->pan());
    EXPECT_EQ(calls.size(), 2u);
    silent->addName("Gold");
    silent->addName("Silver");
    EXPECT_EQ(silent->nameTf()->text(), "Silver");
    EXPECT_EQ(silent->nameTf()->y(), 100);
}

TEST_F(OtherItemTest, RarityFramesAndTheirSafeForm) {
    auto item = make<OtherItem>();
    EXPECT_EQ(item->pan()->texture(), texture("u_StoneframeD").get());
    item->setRarity("B");
    EXPECT_EQ(item->pan()->texture(), texture("u_StoneframeB").get());
    item->setRarity("Z");
    EXPECT_EQ(item->pan()->texture(), texture("u_StoneframeD").get()) << "anything else is D";
    // Capturing starts before the cache is emptied, so that the message about the missing frame is
    // caught.
    platform::TraceCapture traces;
    game::tools::TextureCache::gi()->reset();  // the main page's atlas has none of them
    item->setRarity("A");
    EXPECT_EQ(item->pan()->texture(), texture("u_StoneframeD").get()) << "the last picture stays";
    EXPECT_TRUE(traces.contains("no picture u_StoneframeA")) << traces.text();
}

}  // namespace
}  // namespace game_test
