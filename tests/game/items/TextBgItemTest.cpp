/*
 * Tests two widgets that draw a background: TextBgItem, a text box on an optional plate with an
 * optional icon, and Backgound, a full picture fetched through a loader. The TextBgItem tests go
 * through the plate types, the sizes of the text box, the icon calls and alignment, with textures
 * coming from the fixture at once. The Backgound tests replace the picture loader by one that
 * answers inside load(), one that answers when the main loop runs its posted work, or one that
 * reports a fault. Together they fix when the size, the picture and the owner's callback take
 * effect.
 */
#include "game/items/TextBgItem.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/WidgetFixture.h"
#include "game/items/Backgound.h"
#include "game/ui/PictureLoader.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "toolkit/display/Scale9Image.h"

namespace {

using game::items::Backgound;
using game::items::TextBgItem;
using platform::make;
using platform::Ref;

class TextBgItemTest : public game_test::WidgetFixture {};

TEST_F(TextBgItemTest, PlatesAndTextBoxes) {
    struct Case {
        int32_t type;
        const char* plate;
        double width, height;
    };
    // Entered before the loop builds its items, because the MIDDLE text box is expected at this
    // same size, 110 x 34.
    sizes["u_snumbigbg"] = {110, 34};
    // Type 0, BIG and the unknown 42 have no plate and fall back to a text box of 100 x 35.
    const std::vector<Case> cases{{0, nullptr, 100, 35},
                                  {TextBgItem::BIG, nullptr, 100, 35},
                                  {TextBgItem::SMALL, "u_snumbg", 82, 34},
                                  {TextBgItem::MIDDLE, "u_snumbigbg", 110, 34},
                                  {TextBgItem::LONG, "u_numbglong", 290, 36},
                                  {TextBgItem::NAMEBG, "u_nameBg", 96, 32},
                                  {42, nullptr, 100, 35}};
    for (const auto& c : cases) {
        auto item = make<TextBgItem>("12", c.type);
        // The cast also works on an item without a plate, where bgIimg() is null and the result is
        // null as well.
        auto* plate = dynamic_cast<engine::display::Image*>(item->bgIimg());
        if (c.plate) {
            ASSERT_NE(plate, nullptr) << c.type;
            EXPECT_EQ(plate->texture(), texture(c.plate).get()) << c.type;
            // Index 0 puts the plate behind the text; further up it would cover it.
            EXPECT_EQ(item->getChildIndex(plate), 0);
        } else {
            EXPECT_EQ(item->bgIimg(), nullptr) << c.type;
        }
        EXPECT_EQ(item->textTf()->width(), c.width) << c.type;
        EXPECT_EQ(item->textTf()->height(), c.height) << c.type;
        EXPECT_EQ(item->textTf()->hAlign(), "center");
        EXPECT_EQ(item->textTf()->fontName(), "BASEFONT");
        EXPECT_EQ(item->textTf()->fontSize(), 25);
        EXPECT_TRUE(item->textTf()->bold());
    }
    // A texture of one's own sets the text box to its size, whatever the kind but 0.
    auto own = texture("own");
    auto item = make<TextBgItem>("x", TextBgItem::LONG, 20, 0x123456, false, own.get());
    EXPECT_EQ(static_cast<engine::display::Image*>(item->bgIimg())->texture(), own.get());
    // The texture passed in is 48 wide and wins over LONG, whose own box would be 290 wide.
    EXPECT_EQ(item->textTf()->width(), 48);
    EXPECT_EQ(item->textTf()->color(), 0x123456u);
    EXPECT_EQ(make<TextBgItem>("x", 0, 20, 0, false, own.get())->bgIimg(), nullptr);
}

TEST_F(TextBgItemTest, MainPagePlatesComeFromTheMainPageAtlas) {
    pugi::xml_document xml;
    xml.load_string(
        R"(<TextureAtlas><SubTexture name="u_numbgs" x="0" y="0" width="90" height="32"/>
        <SubTexture name="u_numbgl" x="0" y="32" width="146" height="28"/></TextureAtlas>)");
    // The sheet must hold both pieces: 90 x 32 at the top and 146 x 28 from y 32 down end at y 60,
    // inside 256 x 64.
    sizes["main"] = {256, 64};
    // The atlas is a static of MainPage, so it has to be in place before an item of a MAIN type is
    // built. Each item then takes the size of its piece, 90 or 146 wide.
    game::ui::MainPage::UItextureAtlas =
        make<engine::textures::TextureAtlas>(texture("main").get(), xml);
    auto small = make<TextBgItem>("1", TextBgItem::MAIN_S);
    EXPECT_EQ(small->bgIimg()->width(), 90);
    EXPECT_EQ(small->textTf()->width(), 90);
    auto large = make<TextBgItem>("1", TextBgItem::MAIN_L);
    EXPECT_EQ(large->bgIimg()->height(), 28);
    EXPECT_EQ(large->textTf()->width(), 146);
}

TEST_F(TextBgItemTest, TheInputPlateIsSizedByItsOwner) {
    sizes["u_inputmsg"] = {80, 80};
    // The middle rectangle leaves 20 on each side of the 80 x 80 texture, so the edges keep their
    // size when the plate is stretched.
    game::ui::WidgetAssets::scale9BgUI = [this](const std::string& name) {
        return make<toolkit::textures::Scale9Textures>(texture(name).get(),
                                                       platform::geom::Rectangle(20, 20, 40, 40));
    };
    auto item = make<TextBgItem>("", TextBgItem::INPUTBG);
    ASSERT_NE(dynamic_cast<toolkit::display::Scale9Image*>(item->bgIimg()), nullptr);
    // The box is 0 x 0; the engine's text field measures a box below one point as one point.
    EXPECT_LE(item->textTf()->width(), 1);
    EXPECT_LE(item->textTf()->height(), 1);
    // Plate and text box are resized together. Called with the width alone, as below, the height
    // of 60 stays.
    item->setBgSize(300, 60);
    EXPECT_EQ(item->bgIimg()->width(), 300);
    EXPECT_EQ(item->bgIimg()->height(), 60);
    EXPECT_EQ(item->textTf()->width(), 300);
    EXPECT_EQ(item->textTf()->height(), 60);
    item->setBgSize(200);
    EXPECT_EQ(item->bgIimg()->width(), 200);
    EXPECT_EQ(item->bgIimg()->height(), 60);
    EXPECT_EQ(item->textTf()->height(), 60);
}

TEST_F(TextBgItemTest, IconsAndAlignment) {
    auto item = make<TextBgItem>("7", 0);
    item->setIconVisible(false);  // no icon: nothing happens
    item->setPropertyIcon(3);
    item->addIcon(TextBgItem::IEXP);
    // Held by a reference because the next addIcon() replaces the icon; without it the check that
    // the old one has left its parent could read a deleted object.
    Ref<engine::display::Image> first(item->iconImg());
    EXPECT_EQ(first->texture(), texture("icon_exp").get());
    EXPECT_EQ(first->x(), -10);
    EXPECT_EQ(first->y(), 0);
    // A y of -4 ends up as 0, while the 6 given in the next call is kept.
    item->addIcon(TextBgItem::IEXP, 0, -4);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(item->iconImg()->x(), 0);
    EXPECT_EQ(item->iconImg()->y(), 0);
    item->addIcon(TextBgItem::ITWIS, 3, 6);
    EXPECT_EQ(item->iconImg()->texture(), texture("u_pyi").get());
    EXPECT_EQ(item->iconImg()->y(), 6);
    item->setIconVisible(false);
    EXPECT_FALSE(item->iconImg()->visible());
    auto other = texture("other");
    // A texture passed along is used as it is, whatever the property number says.
    item->setPropertyIcon(1, other.get());
    EXPECT_EQ(item->iconImg()->texture(), other.get());
    // An unknown icon number still removes the current icon, so iconImg() is null afterwards and
    // callers must expect that.
    item->addIcon(99);
    EXPECT_EQ(item->iconImg(), nullptr);

    // Left alignment moves the box to x 5 and keeps its width of 100; centring puts it at 10 with
    // a width of 90, so it ends at 100.
    item->setHAlign("left");
    EXPECT_EQ(item->textTf()->x(), 5);
    EXPECT_EQ(item->textTf()->width(), 100);
    item->setHAlign("center");
    EXPECT_EQ(item->textTf()->x(), 10);
    EXPECT_EQ(item->textTf()->width(), 90);
    item->setText("8");
    item->setColor(0xFF0000);
    EXPECT_EQ(item->textTf()->text(), "8");
    EXPECT_EQ(item->textTf()->color(), 0xFF0000u);
    item->dispose();
    EXPECT_EQ(item->numChildren(), 0);
}

TEST_F(TextBgItemTest, AMissingPlateIsRefused) {
    // The name is entered as missing before the item is built: the error comes out of the
    // constructor, and no item without its plate is left behind.
    missing.insert("u_snumbg");
    EXPECT_THROW(make<TextBgItem>("1", TextBgItem::SMALL), platform::ArgumentError);
}

// A loader that serves pictures from the fixture: at once when `cached`, else on the next turn.
class Loader : public game::ui::PictureLoader {
public:
    explicit Loader(
        game_test::WidgetFixture* fixture,
        std::function<platform::Ref<engine::textures::Texture>(const std::string&)> serve,
        bool cached)
        : mServe(std::move(serve)), mCached(cached) {}
    // Notes the request as "name:cache:kind" and fetches the picture at once; only the moment of
    // the event depends on mCached.
    void load(const std::string& name, bool cache, int kind) override {
        loads.push_back(name + ":" + std::to_string(cache) + ":" + std::to_string(kind));
        auto picture = mServe(name);
        // The posted closure owns both the loader and the picture, so they live until the main
        // loop runs it, even if the widget has let the loader go.
        Ref<Loader> self(this);
        auto deliver = [self, picture] {
            self->dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
        };
        if (mCached) {
            deliver();
        } else {
            platform::MainLoop::current().post(deliver);
        }
    }
    std::vector<std::string> loads;

private:
    std::function<platform::Ref<engine::textures::Texture>(const std::string&)> mServe;
    bool mCached;
};

class BackgoundTest : public game_test::WidgetFixture {
protected:
    // Call this before building a Backgound, whose constructor already asks for its picture.
    void useLoader(bool cached) {
        game::ui::WidgetAssets::pictureLoader = [this, cached]() -> Ref<game::ui::PictureLoader> {
            lastLoader = make<Loader>(
                this, [this](const std::string& n) { return texture(n); }, cached);
            return lastLoader;
        };
    }
    // The loader most recently handed out, kept so that a test can read its requests.
    Ref<Loader> lastLoader;
    int over = 0;
};

TEST_F(BackgoundTest, ACachedPictureIsInPlaceBeforeTheConstructorReturns) {
    useLoader(true);
    sizes[Backgound::MIAN] = {640, 960};
    auto bg = make<Backgound>(Backgound::MIAN, platform::Function([this] { ++over; }));
    ASSERT_NE(bg->bgImg(), nullptr);
    // The callback has already run inside the constructor, so it must not rely on the variable
    // that is still being assigned.
    EXPECT_EQ(over, 1);
    EXPECT_EQ(lastLoader->loads, (std::vector<std::string>{"u_mainbg:1:100"}));
    EXPECT_EQ(bg->bgImg()->blendMode(), "none");
    EXPECT_FALSE(bg->bgImg()->touchable());
    // Sizes set once the picture is in place do not resize it: it stays 640 wide. The next test
    // sets them before the picture arrives, and there they count.
    bg->bgWidth = 100;
    bg->bgHeight = 100;
    EXPECT_EQ(bg->bgImg()->width(), 640);
    // A new name swaps the texture of the same image.
    auto* image = bg->bgImg();
    // The new name alone fetches nothing; loadIcon() starts the request. The callback runs again,
    // which brings the count to 2.
    bg->setIconLink(Backgound::CAMP_BG);
    bg->loadIcon();
    EXPECT_EQ(bg->bgImg(), image);
    EXPECT_EQ(image->texture(), texture(Backgound::CAMP_BG).get());
    EXPECT_EQ(over, 2);
}

TEST_F(BackgoundTest, ALaterPictureTakesTheSizeSetMeanwhile) {
    useLoader(false);
    auto bg = make<Backgound>(Backgound::SCENE_B);
    EXPECT_EQ(bg->bgImg(), nullptr);
    bg->bgWidth = 320;
    bg->bgHeight = 480;
    // The event waits in the main loop until this call, which gives the test time to set 320 x 480
    // first.
    loop().runPosted();
    ASSERT_NE(bg->bgImg(), nullptr);
    EXPECT_EQ(bg->bgImg()->width(), 320);
    EXPECT_EQ(bg->bgImg()->height(), 480);
}

// A loader for which no picture exists.
class FaultingLoader : public game::ui::PictureLoader {
public:
    // Answers each request with a fault, and does so later, so the constructor has returned by the
    // time it arrives.
    void load(const std::string&, bool, int) override {
        Ref<FaultingLoader> self(this);
        platform::MainLoop::current().post(
            [self] { self->dispatchEventWith(LOADFAULT, false, platform::Value("fault")); });
    }
};

TEST_F(BackgoundTest, APictureThatCannotBeLoadedIsTracedAndTheOwnerGoesOn) {
    game::ui::WidgetAssets::pictureLoader = [] { return make<FaultingLoader>(); };
    // Created before the load, so that it is listening when the fault is traced.
    platform::TraceCapture trace;
    auto bg = make<Backgound>("u_nothere", platform::Function([this] { ++over; }));
    EXPECT_EQ(over, 0);
    loop().runPosted();
    // The callback means that loading is over, not that it worked: it runs after a fault too, with
    // bgImg() still null, so an owner waiting for it does not get stuck.
    EXPECT_EQ(over, 1);
    EXPECT_EQ(bg->bgImg(), nullptr);
    EXPECT_TRUE(trace.contains("u_nothere"));
}

}  // namespace
