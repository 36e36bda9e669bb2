#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/WidgetFixture.h"
#include "game/items/CardHead.h"
#include "game/items/CardItem.h"
#include "game/items/Equipment.h"
#include "game/items/ItemsFixture.h"
#include "game/items/PropsIcon.h"
#include "game/items/SkillIcon.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/PictureFixture.h"
#include "game/tools/TextureCache.h"
#include "game/ui/PictureLoader.h"

namespace {

using game::items::CardHead;
using game::items::CardItem;
using game::items::Equipment;
using game::items::PropsIcon;
using game::items::SkillIcon;
using game::tools::TextureCache;
using platform::make;
using platform::Ref;

using game_test::HeldLoader;

class RemoteIconsTest : public game_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The factory has to be replaced before a widget needs a picture. Each loader handed out
        // is also kept in loaders, so a test can see how many were made, read their requests and
        // decide when they finish.
        game::ui::WidgetAssets::pictureLoader = [this]() -> Ref<game::ui::PictureLoader> {
            loaders.push_back(
                make<HeldLoader>([this](const std::string& n) { return texture(n); }));
            return loaders.back();
        };
    }
    void TearDown() override {
        // The held loaders carry lambdas that call the fixture's texture(), so they are let go
        // before the base class takes its own state down.
        loaders.clear();
        WidgetFixture::TearDown();
    }
    // Puts the fixture's texture under the name a widget will ask for, so that a later key finds
    // it without a loader. The fixture returns the same texture for the same name, which is why
    // the tests can compare pointers.
    void cache(const std::string& name) {
        TextureCache::gi()->cacheTexture(name, texture(name).get());
    }
    // Counts the widget's completion events.
    void count(engine::display::DisplayObject* widget, const char* type) {
        // All widgets of a test count into the same member, so the loops over members() set it
        // back to 0 before each new kind.
        widget->addEventListener(type, platform::Function([this] { ++over; }));
    }
    static Ref<game::model::EquipmentVo> equipment(int32_t typeId) {
        auto vo = make<game::model::EquipmentVo>(platform::Json::object());
        vo->eqTypeId = typeId;
        return vo;
    }
    static Ref<game::model::SkillVo> skill(int32_t skillId, int32_t id) {
        auto vo = make<game::model::SkillVo>(platform::Json::object());
        vo->skillId = skillId;
        vo->id = id;
        return vo;
    }

    std::vector<Ref<HeldLoader>> loaders;
    int over = 0;
};

// One member of the family, driven through the same steps: build without loading, listen,
// set a key (a card or item number).
struct Member {
    const char* name;
    const char* prefix;
    // Third part of the loader's request record: Equipment with key 8 and kind 2 must ask for
    // "equipment_8:1:2".
    int kind;
    // The event type to listen for, as the widgets do not share one constant: CardHead has
    // LOADER_OVER, the others use a LOAD_OVER.
    const char* event;
    // Where the picture must sit inside the widget, both from the cache and after a load.
    double x, y;
    std::function<Ref<engine::display::Sprite>()> make;
    std::function<void(engine::display::Sprite*, int32_t)> setKey;
    std::function<engine::display::Image*(engine::display::Sprite*)> image;
};

std::vector<Member> members() {
    using S = engine::display::Sprite;
    return {
        {"Equipment", "equipment_", 2, Equipment::LOAD_OVER, 5, 5,
         [] { return Ref<S>(make<Equipment>(nullptr, false)); },
         [](S* w, int32_t k) { static_cast<Equipment*>(w)->setImgKey(k); },
         [](S* w) { return static_cast<Equipment*>(w)->icon.get(); }},
        {"SkillIcon", "skill_", 3, Equipment::LOAD_OVER, 5, 5,
         [] { return Ref<S>(make<SkillIcon>(nullptr, false)); },
         [](S* w, int32_t k) { static_cast<SkillIcon*>(w)->setImgKey(k); },
         [](S* w) { return static_cast<SkillIcon*>(w)->icon.get(); }},
        {"PropsIcon", "props_", 8, PropsIcon::LOAD_OVER, 0, 0,
         [] { return Ref<S>(make<PropsIcon>(0, false)); },
         [](S* w, int32_t k) { static_cast<PropsIcon*>(w)->setImgKey(k); },
         [](S* w) { return static_cast<PropsIcon*>(w)->icon.get(); }},
        {"CardHead", "cardHead_", 6, CardHead::LOADER_OVER, 0, 0,
         [] { return Ref<S>(make<CardHead>()); },
         [](S* w, int32_t k) {
             // Setting the number is not enough for a CardHead: the forced loadIcon(true) makes it
             // fetch the picture. SizesAndRecords shows that an unforced call adds no child.
             static_cast<CardHead*>(w)->setCardId(k);
             static_cast<CardHead*>(w)->loadIcon(true);
         },
         [](S* w) { return static_cast<CardHead*>(w)->icon.get(); }},
    };
}

TEST_F(RemoteIconsTest, ACachedPictureCompletesBeforeTheSetterReturnsAMissOnTheLoadersEvent) {
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        over = 0;
        loaders.clear();
        const std::string cached = m.prefix + std::string("7");
        const std::string missing = m.prefix + std::string("8");
        // The size is entered before cache() asks for the texture, so the picture already measures
        // 60 x 40 when the widget takes it.
        sizes[cached] = {60, 40};
        cache(cached);

        auto widget = m.make();
        count(widget.get(), m.event);
        // The listener is already attached, because a cached picture raises its event inside this
        // call; a listener added afterwards would miss it.
        m.setKey(widget.get(), 7);
        EXPECT_EQ(over, 1);
        EXPECT_TRUE(loaders.empty()) << "the cache is asked first";
        auto* image = m.image(widget.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->texture(), texture(cached).get());
        EXPECT_EQ(image->x(), m.x);
        EXPECT_EQ(image->y(), m.y);
        EXPECT_EQ(image->width(), 60) << "the texture's own size";

        // A new key that misses: the old picture stays until the loader reports.
        m.setKey(widget.get(), 8);
        ASSERT_EQ(loaders.size(), 1u);
        // The record reads name, cache flag, kind. The flag of 1 asks the loader to keep the
        // picture for later widgets.
        EXPECT_EQ(loaders[0]->loads,
                  std::vector<std::string>{missing + ":1:" + std::to_string(m.kind)});
        EXPECT_EQ(over, 1);
        EXPECT_EQ(image->texture(), texture(cached).get());
        // The held request finishes here, and only now do the event count and the texture move on.
        // The Image object stays the same, so the widget still has one child.
        loaders[0]->complete();
        EXPECT_EQ(over, 2);
        EXPECT_EQ(m.image(widget.get()), image) << "the image is reused";
        EXPECT_EQ(image->texture(), texture(missing).get());
        EXPECT_EQ(image->x(), m.x);
        EXPECT_EQ(widget->numChildren(), 1);

        // The same loader serves the next load.
        m.setKey(widget.get(), 9);
        EXPECT_EQ(loaders.size(), 1u);
        // Keys 8 and 9 went to the loader, while key 7 came from the cache and never reached it:
        // three keys, two requests.
        EXPECT_EQ(loaders[0]->loads.size(), 2u);
    }
}

TEST_F(RemoteIconsTest, OnlyThePictureWantedNowIsShown) {
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        over = 0;
        loaders.clear();
        const std::string cached = m.prefix + std::string("2");
        cache(cached);

        // A key overtaken by a cached one: the late picture of the first is ignored.
        auto widget = m.make();
        count(widget.get(), m.event);
        // Key 1 misses and stays open in loaders[0]; key 2 is cached and completes at once, which
        // gives the count of 1. Completing the request for key 1 afterwards must neither raise the
        // event nor replace the picture.
        m.setKey(widget.get(), 1);
        m.setKey(widget.get(), 2);
        EXPECT_EQ(over, 1);
        loaders[0]->complete();
        EXPECT_EQ(over, 1);
        EXPECT_EQ(m.image(widget.get())->texture(), texture(cached).get());

        // Disposed during a load: nothing arrives afterwards.
        auto gone = m.make();
        count(gone.get(), m.event);
        m.setKey(gone.get(), 3);
        auto* loader = loaders.back().get();
        // A reference of the test's own keeps the loader alive across dispose(), so that
        // complete() can be called on it whatever the widget lets go.
        Ref<HeldLoader> keep(loader);
        gone->dispose();
        loader->complete();
        // The 1 is still the first widget's cached picture; the disposed widget has added nothing
        // to the shared count.
        EXPECT_EQ(over, 1);
        EXPECT_EQ(gone->numChildren(), 0);
    }
}

TEST_F(RemoteIconsTest, SizesAndRecords) {
    // Both sizes above 0 stretch the picture; one alone does not.
    sizes["equipment_4"] = {60, 40};
    cache("equipment_4");
    auto sized = make<Equipment>(nullptr, false);
    sized->iconWidth = 90;
    sized->iconHeight = 80;
    sized->setImgKey(4);
    EXPECT_EQ(sized->icon->width(), 90);
    EXPECT_EQ(sized->icon->height(), 80);
    auto half = make<PropsIcon>(0, false);
    half->iconWidth = 90;
    cache("props_4");
    half->setImgKey(4);
    // No size was entered for props_4, so its texture has the fixture's default width of 48. The
    // lone iconWidth of 90 is ignored.
    EXPECT_EQ(half->icon->width(), 48);

    // Records: the equipment's type, the skill's id or its record id when that is 0; PropsIcon's
    // kept number; a CardHead not forced loads nothing.
    auto vo = equipment(12);
    // Without the second argument the constructor sets the key from the record straight away. With
    // false, as for later and props below, the key stays empty until addCardIcon().
    auto eq = make<Equipment>(vo.get());
    EXPECT_EQ(eq->imgKey(), "equipment_12");
    EXPECT_EQ(eq->vo(), vo.get());
    EXPECT_EQ(make<SkillIcon>(skill(30, 4).get())->imgKey(), "skill_30");
    auto byId = make<SkillIcon>(skill(0, 4).get());
    EXPECT_EQ(byId->imgKey(), "skill_4");
    EXPECT_EQ(byId->romoteKind(), 3);
    auto later = make<SkillIcon>(skill(5, 0).get(), false);
    EXPECT_EQ(later->imgKey(), "");
    later->addCardIcon();
    EXPECT_EQ(later->imgKey(), "skill_5");
    auto props = make<PropsIcon>(3, false);
    // The number given last wins: built with 3, changed to 6, the widget asks for props_6 once
    // addCardIcon() runs.
    props->setItemId(6);
    EXPECT_EQ(props->imgKey(), "");
    props->addCardIcon();
    EXPECT_EQ(props->imgKey(), "props_6");
    // Earlier widgets in this test have already caused loads, so the check below compares with
    // this count and not with 0.
    const size_t made = loaders.size();
    auto head = make<CardHead>();
    head->setVo(make<game::model::CardVo>(platform::Json{{"cardId", 21}}));
    count(head.get(), CardHead::LOADER_OVER);
    // The picture is in the cache, so the missing child below can only come from the call not
    // being forced. The link is still worked out from card number 21.
    cache("cardHead_21");
    head->loadIcon();
    EXPECT_EQ(head->iconLink(), "cardHead_21");
    EXPECT_EQ(head->numChildren(), 0);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(loaders.size(), made);
    EXPECT_FALSE(head->touchable());
}

TEST_F(RemoteIconsTest, CardArtTakesOffsetsAfterALoadAndOnlyFromSetCardPosWhenCached) {
    int calls = 0;
    const platform::Function counted([&calls] { ++calls; });
    sizes["card_3"] = {200, 300};
    cache("card_3");
    auto fromCache = make<CardItem>(3, nullptr, true, counted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fromCache->cardImg->x(), 0);
    EXPECT_EQ(fromCache->cardImg->y(), 18);
    EXPECT_EQ(fromCache->cardImg->width(), 200);
    // A zero argument leaves the current value alone: y stays 18 in both calls, while -50 and 0.5
    // take effect in the second.
    fromCache->setCardPos(0, 0, 0);
    EXPECT_EQ(fromCache->cardImg->y(), 18);
    fromCache->setCardPos(-50, 0, 0.5);
    EXPECT_EQ(fromCache->cardImg->x(), -50);
    EXPECT_EQ(fromCache->cardImg->y(), 18);
    EXPECT_EQ(fromCache->cardImg->scaleX(), 0.5);

    // Built without loading, the offsets stored first: they reach the art when it arrives, after
    // the callback.
    sizes["card_4"] = {100, 150};
    EXPECT_TRUE(make<CardItem>(0).get()->link().empty());
    auto loaded = make<CardItem>(4, nullptr, false);
    EXPECT_TRUE(loaders.empty());
    // Starts at -1, so the 0 expected later proves two things: the callback ran, and it read x
    // before the stored offset of -50 was applied.
    double widthAtCallback = -1;
    loaded->loadOverFun = platform::Function([&] { widthAtCallback = loaded->cardImg->x(); });
    loaded->setCardPos(-50, 7, 0.65);
    loaded->setCardId(4);
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->loads, std::vector<std::string>{"card_4:1:1"});
    EXPECT_EQ(loaded->cardImg, nullptr);
    loaders[0]->complete();
    EXPECT_EQ(widthAtCallback, 0) << "the callback runs before the offsets";
    EXPECT_EQ(loaded->cardImg->x(), -50);
    EXPECT_EQ(loaded->cardImg->y(), 7);
    // The art is 100 wide and the stored scale is 0.65, hence 65.
    EXPECT_DOUBLE_EQ(loaded->cardImg->width(), 65);

    // Re-keyed to a cached card during a load, then disposed during the next: the late
    // pictures change nothing.
    loaded->setCardId(5);
    loaded->setCardId(3);
    EXPECT_EQ(loaded->cardImg->texture(), texture("card_3").get());
    loaders[0]->deliver("card_5");
    EXPECT_EQ(loaded->cardImg->texture(), texture("card_3").get());
    int late = 0;
    // The callback is replaced so that only the last load is counted; card 6 finishes after
    // dispose() and must not call it.
    loaded->loadOverFun = platform::Function([&late] { ++late; });
    loaded->setCardId(6);
    loaded->dispose();
    loaders[0]->complete();
    EXPECT_EQ(late, 0);
}

// The game's own loader end to end: a picture in the application's folder arrives on the loop.
class RemoteIconsLoaderTest : public game_test::PictureFixture {};

TEST_F(RemoteIconsLoaderTest, APictureFileArrivesThroughTheGamesLoader) {
    // The file has to exist before the key is set, since setting the key starts the load.
    app.write("assets/props/props_9.png", png(20, 10, 0xFF336699));
    auto icon = make<PropsIcon>(0, false);
    int over = 0;
    icon->addEventListener(PropsIcon::LOAD_OVER, platform::Function([&over] { ++over; }));
    icon->setImgKey(9);
    EXPECT_EQ(over, 0);
    // Frames are run until the event comes. The limit of 50 makes a load that never finishes fail
    // the ASSERT below and not hang the run.
    for (int i = 0; i < 50 && over == 0; ++i) loop().runFrames(1);
    ASSERT_EQ(over, 1);
    EXPECT_EQ(icon->icon->width(), 20);
    EXPECT_TRUE(TextureCache::gi()->hasTexture("props_9")) << "kept for the next widget";
    // No frame is run for the second widget: it has the very same texture at once, from the cache.
    auto second = make<PropsIcon>(9);
    EXPECT_EQ(second->texture(), icon->texture());
}

}  // namespace
