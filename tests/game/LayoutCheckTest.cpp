#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/TextField.h"
#include "game/WidgetFixture.h"

namespace game_test {
namespace {

using engine::display::Button;
using engine::display::Sprite;
using engine::text::TextField;

class LayoutCheckTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        screen = platform::make<Sprite>();
        engineObject->stage()->addChild(screen.get());
    }
    void TearDown() override {
        screen->removeFromParent(true);
        screen = nullptr;
        WidgetFixture::TearDown();
    }
    platform::Ref<Button> button(double x, double y, double w = 100, double h = 50) {
        auto made = platform::make<Button>(Texture::fromColor(w, h, 0xFF3366AA).get());
        made->setX(x);
        made->setY(y);
        screen->addChild(made.get());
        return made;
    }
    platform::Ref<TextField> text(const std::string& words, double w, double h,
                                  const std::string& font = "mini") {
        auto field = platform::make<TextField>(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                               words, font, font == "mini" ? -1 : 20, 0xFFFFFF);
        field->setY(500);
        screen->addChild(field.get());
        return field;
    }
    std::string reports(const LayoutCheck& check = {}) {
        std::string out;
        for (const std::string& line : check.run(screen.get())) out += line + "\n";
        return out;
    }
    platform::Ref<Sprite> screen;
};

TEST_F(LayoutCheckTest, ACoveredOrOffStageTargetIsReportedAFreeOneIsNot) {
    auto below = button(100, 100);
    button(300, 100);
    EXPECT_EQ(reports(), "");

    // A second button over the first one's centre, then a plain sprite taking touches.
    auto over = button(120, 110);
    std::string found = reports();
    EXPECT_NE(found.find("Button: covered at its centre (100, 100, 100 x 50) by "),
              std::string::npos)
        << found;
    over->removeFromParent(true);

    auto touchy = platform::make<Sprite>();
    touchy->addChild(engine_test::quadAt(0, 0, 40, 40, 0xFF00FF00).get());
    touchy->addEventListener(engine::events::TouchEvent::TOUCH, platform::Function([] {}));
    touchy->setX(300);
    touchy->setY(300);
    screen->addChild(touchy.get());
    screen->addChild(engine_test::quadAt(310, 310, 20, 20, 0xFFFF0000).get());
    found = reports();
    EXPECT_NE(found.find("Sprite: covered at its centre (300, 300, 40 x 40) by Sprite > Quad"),
              std::string::npos)
        << found;
    touchy->setTouchable(false);
    EXPECT_EQ(reports(), "") << "an object that takes no touch is no target";

    button(600, 900);
    found = reports();
    EXPECT_NE(found.find("leaves the stage (600, 900, 100 x 50)"), std::string::npos) << found;
}

TEST_F(LayoutCheckTest, HiddenAndClippedAwayPartsAreNotLookedAt) {
    auto hidden = button(100, 100);
    button(120, 110)->setVisible(false);
    EXPECT_EQ(reports(), "");
    // A strip of pages of which only the first is seen: the others lie outside its clip.
    auto strip = platform::make<Sprite>();
    const platform::geom::Rectangle clip(0, 0, 640, 960);
    strip->setClipRect(&clip);
    screen->addChild(strip.get());
    auto page = platform::make<Button>(Texture::fromColor(640, 960, 0xFF000000).get());
    page->setX(640);
    strip->addChild(page.get());
    auto clipped = text("CUT AWAY TEXT THAT IS FAR TOO LONG", 20, 10);
    clipped->removeFromParent();
    clipped->setX(700);
    strip->addChild(clipped.get());
    EXPECT_EQ(reports(), "");

    // A list's row half below its clip: only its visible part counts.
    auto list = platform::make<Sprite>();
    const platform::geom::Rectangle window(0, 600, 640, 300);
    list->setClipRect(&window);
    screen->addChild(list.get());
    auto row = platform::make<Button>(Texture::fromColor(500, 400, 0xFF000000).get());
    row->setY(700);
    list->addChild(row.get());
    EXPECT_EQ(reports(), "") << "the row leaves the stage below the clip only";
}

TEST_F(LayoutCheckTest, ClippedTextsAndLostGlyphsAreReported) {
    struct Case {
        const char* words;
        double w, h;
        const char* font;
        const char* expected;  // a part of the report, or "" for none
    };
    const std::vector<Case> cases{
        {"FITS", 100, 20, "mini", ""},
        {"THIS LINE NEVER FITS", 40, 10, "mini", "glyphs of \"THIS LINE NEVER FITS\" in its box"},
        {"A\xe4\xb8\xad", 100, 20, "mini", "font mini lacks \"\xe4\xb8\xad\""},
        {"fits", 200, 40, "", ""},
        {"a sentence much wider than its box", 60, 20, "", "is cut by its box (0, 0, 60 x 20)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        auto field = text(c.words, c.w, c.h, c.font);
        const std::string found = reports();
        if (*c.expected == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.expected), std::string::npos) << found;
        field->removeFromParent(true);
    }
}

TEST_F(LayoutCheckTest, APictureDrawnOverTheCharactersBesideItIsReported) {
    // A value plate: the text centred in its box, an icon drawn after it at the left end.
    for (const char* font : {"mini", ""}) {
        SCOPED_TRACE(font);
        auto field = text("1282", 200, 30, font);
        auto icon = platform::make<engine::display::Image>(Texture::fromColor(30, 30, 0xFFFF0000).get());
        icon->setY(500);
        screen->addChild(icon.get());
        EXPECT_EQ(reports(), "") << "the icon lies left of the characters";
        icon->setX(90);
        const std::string found = reports();
        EXPECT_NE(found.find("text \"1282\" lies under Sprite > Image"), std::string::npos) << found;
        field->removeFromParent(true);
        icon->removeFromParent(true);
    }
}

TEST_F(LayoutCheckTest, RawKeysAndPlaceholdersAreReportedWordedTextsAreNot) {
    LayoutCheck check;
    check.keys = {"selectname", "oflevelopen", "sure"};
    struct Case {
        const char* words;
        bool raw;
    };
    for (const Case& c : {Case{"selectname", true}, Case{"5oflevelopen", true},
                          Case{"sure {0} {1} {2}", true}, Case{"undefined", true},
                          Case{"\xe7\xa1\xae\xe5\xae\x9a", false}, Case{"erin", false},
                          Case{"30/30", false}, Case{"Lv 5", false}}) {
        SCOPED_TRACE(c.words);
        auto field = text(c.words, 400, 40, "");
        const std::string found = reports(check);
        EXPECT_EQ(found.find("raw key") != std::string::npos ||
                      found.find("placeholder") != std::string::npos ||
                      found.find("shows \"") != std::string::npos,
                  c.raw)
            << found;
        LayoutCheck lenient = check;
        lenient.rawTexts = false;
        EXPECT_EQ(reports(lenient), "");
        field->removeFromParent(true);
    }
}

}  // namespace
}  // namespace game_test
