/*
 * Tests the layout check by building small screens with a known fault, or with none, and comparing
 * the lines it reports. One fixture owns a sprite on the stage that serves as the screen; two
 * derived fixtures add helpers for the strict reports and for the contrast of drawn frames. The
 * larger tests run tables of cases: each case builds its objects, the check runs on the screen,
 * and the objects are removed before the next case. An expected text is a part of a report, while
 * an empty one demands no report at all, so a case must be free of other faults too.
 */
#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/WidgetFixture.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/display/BitmapData.h"
#include "toolkit/controls/ScrollerFixture.h"

namespace game_test {
namespace {

using engine::display::Button;
using engine::display::DisplayObjectContainer;
using engine::display::Sprite;
using engine::text::TextField;

// Holds the screen under test, a sprite at the stage's origin, so positions given to the helpers
// are stage positions. Reported paths begin at this sprite: a quad put directly on it is named
// "Sprite > Quad".
class LayoutCheckTest : public WidgetFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because it provides the engine whose stage takes the screen.
        WidgetFixture::SetUp();
        screen = platform::make<Sprite>();
        engineObject->stage()->addChild(screen.get());
    }
    void TearDown() override {
        // The screen is taken down and disposed while the engine still exists; the base fixture is
        // closed after it.
        screen->removeFromParent(true);
        screen = nullptr;
        WidgetFixture::TearDown();
    }
    platform::Ref<Button> button(double x, double y, double w = 100, double h = 50) {
        // A one-colour skin without a caption. The strict check calls such a face blank, so tests
        // that use this helper with it must expect that or hide the button.
        auto made = platform::make<Button>(Texture::fromColor(w, h, 0xFF3366AA).get());
        made->setX(x);
        made->setY(y);
        screen->addChild(made.get());
        return made;
    }
    platform::Ref<TextField> text(const std::string& words, double w, double h,
                                  const std::string& font = "mini", double size = 0) {
        // Size 0 stands for the font's usual size in these tests: -1 for mini and 20 for other
        // fonts. A caller's own size wins over both.
        auto field =
            platform::make<TextField>(static_cast<int32_t>(w), static_cast<int32_t>(h), words, font,
                                      size             ? size
                                      : font == "mini" ? -1
                                                       : 20,
                                      0xFFFFFF);
        // Placed low on the screen, away from the buttons near the top, so that a text does not
        // cover them by accident.
        field->setY(500);
        screen->addChild(field.get());
        return field;
    }
    // The reports of the check without those of the screen as drawn (tested below on their own).
    std::string reports(const LayoutCheck& check = looseLayoutCheck()) {
        // One report a line; an empty string therefore means that the check found nothing.
        std::string out;
        for (const std::string& line : check.run(screen.get())) out += line + "\n";
        return out;
    }
    platform::Ref<Sprite> screen;
};

TEST_F(LayoutCheckTest, ACoveredOrOffStageTargetIsReportedAFreeOneIsNot) {
    // The two buttons span x 100 to 200 and 300 to 400, so neither touches the other.
    auto below = button(100, 100);
    button(300, 100);
    EXPECT_EQ(reports(), "");

    // A second button over the first one's centre, then a plain sprite taking touches.
    auto over = button(120, 110);
    // The new button spans (120, 110) to (220, 160) and so lies over (150, 125), the first one's
    // centre. The report gives the covered button's whole rectangle.
    std::string found = reports();
    EXPECT_NE(found.find("Button: covered at its centre (100, 100, 100 x 50) by "),
              std::string::npos)
        << found;
    over->removeFromParent(true);

    // A bare sprite becomes a target through its touch listener. Its centre is (320, 320), inside
    // the red quad that spans 310 to 330 both ways and is added later, so drawn above it.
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

    // Spans x 600 to 700 and y 900 to 950, so it crosses the right edge of the stage; the report
    // names the whole rectangle and not just the part outside.
    button(600, 900);
    found = reports();
    EXPECT_NE(found.find("leaves the stage (600, 900, 100 x 50)"), std::string::npos) << found;
}

TEST_F(LayoutCheckTest, HiddenAndClippedAwayPartsAreNotLookedAt) {
    auto hidden = button(100, 100);
    // Shown, this button would cover the first one's centre at (150, 125), as in the test above;
    // hidden, it must count neither as a cover nor as a target.
    button(120, 110)->setVisible(false);
    EXPECT_EQ(reports(), "");
    // A strip of pages of which only the first is seen: the others lie outside its clip.
    auto strip = platform::make<Sprite>();
    const platform::geom::Rectangle clip(0, 0, 640, 960);
    strip->setClipRect(&clip);
    screen->addChild(strip.get());
    auto page = platform::make<Button>(Texture::fromColor(640, 960, 0xFF000000).get());
    // The page starts at x 640, exactly where the clip ends, so none of it is seen.
    page->setX(640);
    strip->addChild(page.get());
    // A text far too long for its 20 x 10 box would be reported if it were visible. The helper
    // puts it on the screen first; it is taken off without being disposed, so it can be used again
    // inside the strip.
    auto clipped = text("CUT AWAY TEXT THAT IS FAR TOO LONG", 20, 10);
    clipped->removeFromParent();
    clipped->setX(700);
    strip->addChild(clipped.get());
    EXPECT_EQ(reports(), "");

    // A list's row half below its clip: only its visible part counts.
    auto list = platform::make<Sprite>();
    // The window shows y 600 to 900 and the row spans 700 to 1100, so 200 of its 400 units are
    // visible. Judged by its full height it would leave the stage.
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
    // The first and fourth cases fit. The second loses glyphs because mini places no text that its
    // box cannot hold, the third has one three-byte UTF-8 character that mini lacks, and the last
    // is cut at the edge of its box, which is reported in other words than lost glyphs.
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
        // Removed before the next case, which expects a screen with its own text alone.
        field->removeFromParent(true);
    }
}

TEST_F(LayoutCheckTest, APictureDrawnOverTheCharactersBesideItIsReported) {
    // A value plate: the text centred in its box, an icon drawn after it at the left end.
    for (const char* font : {"mini", ""}) {
        SCOPED_TRACE(font);
        // The four characters stand in the middle of a box 200 wide, so its ends are free. An icon
        // 30 wide at x 0 misses them; moved to x 90 it spans 90 to 120 and lies over the centre at
        // 100. The box is overlapped both times, so the glyphs must be what counts.
        auto field = text("1282", 200, 30, font);
        auto icon =
            platform::make<engine::display::Image>(Texture::fromColor(30, 30, 0xFFFF0000).get());
        icon->setY(500);
        screen->addChild(icon.get());
        EXPECT_EQ(reports(), "") << "the icon lies left of the characters";
        icon->setX(90);
        const std::string found = reports();
        EXPECT_NE(found.find("text \"1282\" lies under Sprite > Image"), std::string::npos)
            << found;
        field->removeFromParent(true);
        icon->removeFromParent(true);
    }
}

TEST_F(LayoutCheckTest, RawKeysAndPlaceholdersAreReportedWordedTextsAreNot) {
    LayoutCheck check = looseLayoutCheck();
    // The keys are set by hand, so the test does not depend on the contents of a texts table.
    check.keys = {"selectname", "oflevelopen", "sure"};
    struct Case {
        const char* words;
        bool raw;
    };
    // A key counts as raw even with a number before it, as in "5oflevelopen", and so do unfilled
    // placeholders and "undefined". Plain words, counts such as "30/30" and text in another script
    // must pass, or the check would report ordinary screens.
    for (const Case& c :
         {Case{"selectname", true}, Case{"5oflevelopen", true}, Case{"sure {0} {1} {2}", true},
          Case{"undefined", true}, Case{"\xe7\xa1\xae\xe5\xae\x9a", false}, Case{"erin", false},
          Case{"30/30", false}, Case{"Lv 5", false}}) {
        SCOPED_TRACE(c.words);
        auto field = text(c.words, 400, 40, "");
        const std::string found = reports(check);
        // The check words a raw key, a placeholder and a bare value differently; any one of the
        // three wordings counts as reported.
        EXPECT_EQ(found.find("raw key") != std::string::npos ||
                      found.find("placeholder") != std::string::npos ||
                      found.find("shows \"") != std::string::npos,
                  c.raw)
            << found;
        LayoutCheck lenient = check;
        // Switching this field off must silence the raw texts completely, which also shows that
        // the case has no other fault.
        lenient.rawTexts = false;
        EXPECT_EQ(reports(lenient), "");
        field->removeFromParent(true);
    }
}

// The strict reports, each on a small made-up screen: a part of the expected line, or "" for
// a screen that is fine. Texts are 16 high in the mini font unless a case says otherwise.
class StrictLayoutCheckTest : public LayoutCheckTest {
protected:
    void TearDown() override { LayoutCheckTest::TearDown(); }
    std::string strictReports() {
        // Sets strict alone. The reports with a field of their own keep their defaults, which the
        // longer test below relies on.
        LayoutCheck check;
        check.strict = true;
        return reports(check);
    }
    // A text of 16-high mini glyphs at (x, y) in `parent`.
    platform::Ref<TextField> words(DisplayObjectContainer* parent, const std::string& line,
                                   double x, double y, double size = 16) {
        // Aligned left in a box of 200 x 40, so the glyphs start at x whatever the length of the
        // line, and the cases can work out by hand what lies over them.
        auto field = platform::make<TextField>(200, 40, line, "mini", size, 0xFFFFFF);
        field->setHAlign("left");
        field->setX(x);
        field->setY(y);
        parent->addChild(field.get());
        return field;
    }
    platform::Ref<engine::display::Quad> quad(DisplayObjectContainer* parent, double x, double y,
                                              double w, double h, double alpha = 1) {
        auto made = engine_test::quadAt(x, y, w, h, 0xFF3366AA);
        // The opacity decides whether a later quad hides a text: at 1 it does, at 0.3 it is
        // expected not to.
        made->setAlpha(alpha);
        parent->addChild(made.get());
        return made;
    }
    platform::Ref<Sprite> sprite(DisplayObjectContainer* parent, double x = 0, double y = 0) {
        auto made = platform::make<Sprite>();
        made->setX(x);
        made->setY(y);
        parent->addChild(made.get());
        return made;
    }
    void plate(DisplayObjectContainer* parent, const platform::Ref<Texture>& skin, double x,
               double y) {
        // An Image and not a Quad, since the blank plate report expected below names an Image.
        auto image = platform::make<engine::display::Image>(skin.get());
        image->setX(x);
        image->setY(y);
        parent->addChild(image.get());
    }
    // The picture transparent in its left half, at (x, 90).
    void halfClear(DisplayObjectContainer* parent, double x) {
        // The clear half spans x to x + 50 and the opaque half the 50 units after it. For a text
        // starting at 100, x 95 puts the clear half over it (95 to 145), while x 55 puts the
        // opaque half there (105 to 155).
        auto image = platform::make<engine::display::Image>(picture(false).get());
        image->setX(x);
        image->setY(90);
        parent->addChild(image.get());
    }
    // A 100 x 50 picture, transparent in its left half, or a plain one with a cross drawn on it.
    static platform::Ref<Texture> picture(bool cross) {
        auto data = platform::make<platform::display::BitmapData>(100, 50, true, 0xFF2E8B57);
        if (cross) {
            // Two strokes, four pixels wide, run down through y 15 to 44 and meet at i = 20,
            // around (55, 25). They give the skin a mark of its own, so it no longer counts as
            // plain.
            for (int i = 10; i < 40; ++i)
                for (int t = 0; t < 4; ++t) {
                    data->setPixel32(35 + i + t, 5 + i, 0xFFFFFFFF);
                    data->setPixel32(75 - i + t, 5 + i, 0xFFFFFFFF);
                }
        } else {
            // The fill replaces the pixels instead of blending with them, so the left half becomes
            // fully transparent.
            data->fillRect(platform::geom::Rectangle(0, 0, 50, 50), 0x00000000);
        }
        return Texture::fromBitmapData(data.get(), false);
    }
};

TEST_F(StrictLayoutCheckTest, EachFaultOfTheScreenAsDrawnIsReportedAndAFineScreenIsNot) {
    using Build = std::function<void()>;
    // The builders catch this pointer by reference and run later. The loop points it at the
    // current case's part before each build, so it may be null while the table is being made.
    DisplayObjectContainer* on = nullptr;
    struct Case {
        const char* name;
        Build build;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"texts apart on their plates",
         [&] {
             // The plate reaches from (90, 90) to (310, 150) and holds both lines, which are 20
             // units apart and do not touch.
             quad(on, 90, 90, 220, 60);
             words(on, "HP 1282", 100, 100);
             words(on, "ATK 55", 100, 120);
         },
         ""},
        {"a text drawn over another",
         [&] {
             words(on, "HP", 100, 100);
             // The parent's x of 100 and the text's 10 add up to a stage x of 110, inside "HP".
             // The overlap must be found across containers, in stage coordinates.
             words(sprite(on, 100).get(), "1282", 10, 102);
         },
         "text \"1282\" overlaps text \"HP\""},
        {"a text under an opaque quad drawn later in another container",
         [&] {
             words(on, "1282", 100, 100);
             // Spans (110, 95) to (150, 125), over most of the characters. Its parent is another
             // sprite added later, so drawing order over the whole tree decides and not the order
             // within one container.
             quad(sprite(on).get(), 110, 95, 40, 30);
         },
         "text \"1282\" lies under Sprite > Sprite > Sprite > Quad"},
        {"a text under a faint quad",
         [&] {
             words(on, "1282", 100, 100);
             // The place is nearly that of the case before, but at 0.3 the text still shows
             // through, so no report is expected.
             quad(on, 100, 95, 80, 30, 0.3);
         },
         ""},
        {"a text over the clear half of a later picture",
         [&] {
             words(on, "1282", 100, 100);
             halfClear(on, 95);
         },
         ""},
        {"a text under the opaque half of a later picture",
         [&] {
             words(on, "1282", 100, 100);
             halfClear(on, 55);
         },
         "text \"1282\" lies under Sprite > Sprite > Image"},
        {"a text too small once its parent is scaled",
         [&] {
             auto half = sprite(on);
             // The font size of 20 halves to 10.0 on the stage. The size as drawn is compared with
             // the limit of 12, not the size set on the field.
             half->setScaleX(0.5);
             half->setScaleY(0.5);
             words(half.get(), "1282", 100, 100, 20);
         },
         "text \"1282\" is drawn 10.0 high, below the readable 12"},
        {"a button cut by a clip that does not scroll",
         [&] {
             auto clipped = sprite(on);
             const platform::geom::Rectangle window(0, 0, 300, 300);
             clipped->setClipRect(&window);
             // The helper puts the button on the screen first; adding it here moves it below the
             // clip. It spans x 250 to 350 while the clip ends at 300, which leaves the 50 x 50 in
             // the report.
             clipped->addChild(button(250, 100).get());
         },
         "Button: cut by its clip (0, 0, 300 x 300): shows (250, 100, 50 x 50) of (250, 100, "
         "100 x 50)"},
        {"a blank face",
         [&] {
             auto plain = platform::make<Button>(Texture::fromColor(100, 50, 0xFF3366AA).get());
             plain->setX(100);
             plain->setY(100);
             on->addChild(plain.get());
         },
         "Button: a blank face: no text or icon on its plain skin"},
        {"faces with words, an icon of their own, one drawn over them and a marked skin",
         [&] {
             // Four ways for a face not to be blank: a caption, a child of its own, an icon drawn
             // over it from outside, and a mark in the skin. The buttons are 50 high and 100
             // apart, so none covers another.
             auto skin = Texture::fromColor(100, 50, 0xFF3366AA);
             auto captioned = platform::make<Button>(skin.get(), "OK");
             captioned->setFontName("mini");
             captioned->setFontSize(16);
             on->addChild(captioned.get());
             auto withIcon = platform::make<Button>(skin.get());
             withIcon->setY(100);
             withIcon->addChild(engine_test::quadAt(30, 10, 30, 30, 0xFFFFFFFF).get());
             on->addChild(withIcon.get());
             auto under = platform::make<Button>(skin.get());
             under->setY(200);
             on->addChild(under.get());
             auto icon = quad(on, 30, 210, 30, 30);
             // The icon spans (30, 210) to (60, 240) and so lies over the button's centre at (50,
             // 225). Left touchable it would take the button's touches and be reported as a cover.
             icon->setTouchable(false);
             auto marked = platform::make<Button>(picture(true).get());
             marked->setY(300);
             on->addChild(marked.get());
         },
         ""},
        {"a blank plate", [&] { plate(on, Texture::fromColor(200, 80, 0xFF3366AA), 100, 100); },
         "Image: a blank plate: nothing on its plain picture (100, 100, 200 x 80)"},
        {"plates with a text, a picture drawn over them or a mark of their own, a frame open "
         "in its middle, and no plates: a line across the screen, a bar, an empty square slot",
         [&] {
             // These three are as plain as a blank plate, but a strip 10 high, a bar 40 high and a
             // 90 x 90 square must not be taken for plates that wait for contents. The 200 x 80 of
             // the other plates is the size that is reported when left empty.
             plate(on, Texture::fromColor(600, 10, 0xFF3366AA), 0, 400);
             plate(on, Texture::fromColor(300, 40, 0xFF3366AA), 0, 450);
             plate(on, Texture::fromColor(90, 90, 0xFF3366AA), 400, 100);
             auto skin = Texture::fromColor(200, 80, 0xFF3366AA);
             plate(on, skin, 100, 100);
             words(on, "1282", 150, 115);
             plate(on, skin, 100, 200);
             // Lies inside the second plate, which spans (100, 200) to (300, 280). It is added to
             // the same parent and not to the plate, so contents must be found by place.
             quad(on, 170, 210, 40, 40);
             plate(on, picture(true), 100, 300);
             auto frame = platform::make<platform::display::BitmapData>(100, 50, true, 0xFF2E8B57);
             // Clears all but a border 8 wide: 100 - 16 = 84 and 50 - 16 = 34. Being open in its
             // middle, the frame is no empty plate.
             frame->fillRect(platform::geom::Rectangle(8, 8, 84, 34), 0x00000000);
             plate(on, Texture::fromBitmapData(frame.get(), false), 300, 300);
         },
         ""},
        {"a popup over the scene's texts and buttons",
         [&] {
             auto sceneLayer = sprite(on);
             auto windowLayer = sprite(on);
             // The check must know which layer is the scene and which holds the popup. The popup's
             // window spans 50 to 450 both ways and lies over the scene's button and both of its
             // texts, which would otherwise look like covered contents.
             game::Global::sceneLayer = sceneLayer;
             game::Global::windowLayer = windowLayer;
             auto scene = sprite(sceneLayer.get());
             words(scene.get(), "1282", 100, 100);
             scene->addChild(button(100, 200).get());
             words(scene.get(), "1282", 100, 205);
             auto popup = sprite(windowLayer.get());
             quad(popup.get(), 0, 0, 640, 960, 0.6);
             quad(popup.get(), 50, 50, 400, 400);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh container for each case. It adds one level to the paths, so an object placed
        // straight on the part is reported as "Sprite > Sprite > ...".
        auto part = sprite(screen.get());
        on = part.get();
        c.build();
        const std::string found = strictReports();
        if (*c.expected == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.expected), std::string::npos) << found;
        // The layers are global and would change how later cases and tests are judged, so they are
        // cleared after each case, including those that never set them.
        game::Global::sceneLayer = nullptr;
        game::Global::windowLayer = nullptr;
        part->removeFromParent(true);
    }
}

TEST_F(StrictLayoutCheckTest, AListsRowMayBeCutAlongTheWayItScrollsNotAcross) {
    auto scroller = platform::make<toolkit::controls::Scroller>();
    auto viewPort = platform::make<toolkit_test::ViewPortDouble>();
    // The contents are as wide as the scroller but three times as high, so the list scrolls down
    // and not sideways.
    viewPort->setContentSize(300, 900);
    scroller->setViewPort(
        toolkit::core::InterfaceRef<toolkit::controls::supportClasses::IViewPort>(viewPort));
    scroller->setSize(300, 300);
    scroller->setX(100);
    scroller->setY(100);
    screen->addChild(scroller.get());
    // Half below the view port: scrolling brings it in.
    auto below = platform::make<Button>(Texture::fromColor(100, 60, 0xFF3366AA).get(), "GO");
    below->setFontName("mini");
    below->setFontSize(16);
    // The button spans y 270 to 330 in a view 300 high, so its lower half is cut.
    below->setY(270);
    viewPort->addChild(below.get());
    // One frame lets the scroller work out its sizes. The assertion after it makes sure there is a
    // way to scroll, without which the empty report below would prove nothing.
    engineObject->advanceTime(1.0 / 60);
    ASSERT_GT(scroller->maxVerticalScrollPosition(), 0);
    EXPECT_EQ(strictReports(), "");

    // Now x runs from 250 to 350 in a view 300 wide. There is no sideways scrolling to bring the
    // rest in, so the cut is a fault.
    below->setX(250);
    EXPECT_NE(strictReports().find("Button: cut by its clip (100, 100, 300 x 300)"),
              std::string::npos);
}

// The reports behind a field of their own, each on a small made-up screen with every report on:
// a part of the expected line, or "" for a screen that is fine. None of them draws a frame.
TEST_F(StrictLayoutCheckTest, FaintTextsTextsPastTheirBackgroundsAndCutGlyphsAreReported) {
    using Build = std::function<void()>;
    DisplayObjectContainer* on = nullptr;
    LayoutCheck check;
    // Contrast is judged from the frame as drawn, and no frame is drawn here; the other reports
    // behind their own fields stay on.
    check.everyReport().contrast = false;
    // Makes a one-colour image to act as a background. The expected lines name it as an Image,
    // with its rectangle on the stage.
    auto skin = [&](DisplayObjectContainer* parent, double x, double y, double w, double h) {
        auto image =
            platform::make<engine::display::Image>(Texture::fromColor(w, h, 0xFF3366AA).get());
        image->setX(x);
        image->setY(y);
        parent->addChild(image.get());
        return image;
    };
    struct Case {
        const char* name;
        Build build;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"a text at 8% opacity", [&] { words(on, "1282", 100, 100)->setAlpha(0.08); },
         "text \"1282\" is drawn at 8% opacity"},
        {"a text whose parents' alpha takes it below half",
         [&] {
             auto faded = sprite(on);
             // Opacity multiplies down the tree: 0.6 x 0.8 = 0.48, although neither value alone is
             // below half.
             faded->setAlpha(0.6);
             words(faded.get(), "1282", 100, 100)->setAlpha(0.8);
         },
         "text \"1282\" is drawn at 48% opacity"},
        {"a text at 54% opacity, a hidden one and one at none",
         [&] {
             auto faded = sprite(on);
             faded->setAlpha(0.6);
             // Here 0.6 x 0.9 = 0.54 stays above half. The hidden text and the one at 0 draw
             // nothing, so they are absent rather than faint.
             words(faded.get(), "1282", 100, 100)->setAlpha(0.9);
             words(on, "HP", 100, 200)->setVisible(false);
             words(on, "ATK", 100, 300)->setAlpha(0);
         },
         ""},
        {"a dialogue's message past the bottom of its window",
         [&] {
             auto window = sprite(on, 100, 100);
             skin(window.get(), 0, 0, 300, 110);
             auto message = platform::make<TextField>(260, 100, "LINE ONE\nLINE TWO\nLINE THREE",
                                                      "mini", 16, 0xFFFFFF);
             message->setHAlign("left");
             message->setVAlign("top");
             message->setX(20);
             // The window spans y 100 to 210 and the message starts at 100 + 76 = 176. That leaves
             // 34 units, too few for three lines of 16.
             message->setY(76);
             window->addChild(message.get());
         },
         "text \"LINE ONE\nLINE TWO\nLINE THREE\" runs past its background Sprite > Sprite > "
         "Sprite > Image (100, 100, 300 x 110) (bottom by"},
        {"a caption past its button's face",
         [&] {
             auto button = sprite(on, 100, 300);
             skin(button.get(), 0, 0, 100, 40);
             // The face is 100 wide and the caption starts 8 in, which leaves 92 units for 14
             // characters. Its height fits, so the overrun expected is the one on the right.
             words(button.get(), "OPEN 100 BOXES", 8, 12);
         },
         "runs past its background Sprite > Sprite > Sprite > Image (100, 300, 100 x 40) (right "
         "by"},
        {"a story's last line below the stage", [&] { words(on, "THE END", 100, 950); },
         "text \"THE END\" runs past the stage (bottom by"},
        {"texts on their plates, beside an icon, on a frame open in its middle and in a button "
         "of a window",
         [&] {
             auto panel = sprite(on, 100, 100);
             skin(panel.get(), 0, 0, 200, 40);
             // The icon ends at x 36 and the text starts at 44, so the panel and not the icon has
             // to be taken as the text's background.
             skin(panel.get(), 4, 4, 32, 32);
             words(panel.get(), "1282", 44, 12);
             auto frame = platform::make<platform::display::BitmapData>(200, 80, true, 0xFF2E8B57);
             frame->fillRect(platform::geom::Rectangle(8, 8, 184, 64), 0x00000000);
             plate(on, Texture::fromBitmapData(frame.get(), false), 100, 200);
             // The text stands in the clear middle of the frame, which spans (108, 208) to (292,
             // 272). The frame's border surrounds it without lying behind it.
             words(on, "FRAMED", 120, 230);
             auto window = sprite(on, 300, 400);
             skin(window.get(), 0, 0, 300, 300);
             auto button = sprite(window.get(), 20, 200);
             skin(button.get(), 0, 0, 120, 40);
             // The caption has two images behind it, the window's and the button's. It lies well
             // within both, so nesting alone must not raise a report.
             words(button.get(), "OK", 40, 12);
         },
         ""},
        {"a sentence filled short",
         [&] { words(on, game::tools::Lang::gi().getSentence("left"), 100, 100); },
         "text \"LEFT  TIMES\" is the texts table's sentence left with a placeholder dropped "
         "unfilled"},
        {"a sentence filled whole",
         [&] { words(on, game::tools::Lang::gi().getSentence("left", {3}), 100, 100); }, ""},
        // The mini font's ink lies 16 to 26 below its field's top.
        {"a tab's underline drawn through its caption",
         [&] {
             skin(on, 100, 100, 120, 40);
             // The line spans y 120 to 124 and the caption's ink 116 to 126. It is drawn after the
             // tab's face and before the caption, so it shows through the glyphs.
             skin(on, 0, 120, 640, 4);
             words(on, "EQUIP", 120, 100);
         },
         "text \"EQUIP\" is crossed by Sprite > Sprite > Image (0, 120, 640 x 4) drawn before "
         "it"},
        {"a cost half off its plate",
         [&] {
             skin(on, 100, 100, 40, 30);
             // The ink spans y 102 to 112 and is inside the plate's height of 100 to 130. The
             // plate ends at x 140, however, and the text starts at 110.
             words(on, "1282", 110, 86);
         },
         "text \"1282\" runs past its background Sprite > Sprite > Image (100, 100, 40 x 30) "
         "(right by"},
        {"a caption over the underline painted in its tab's skin",
         [&] {
             auto art = platform::make<platform::display::BitmapData>(120, 40, true, 0xFF3366AA);
             // The line is part of the picture: rows 21 to 23 of a skin placed at y 100, so 121 to
             // 124 on the stage, through the ink at 116 to 126. It can be found only by reading
             // the texels.
             art->fillRect(platform::geom::Rectangle(0, 21, 120, 3), 0xFFFFFFFF);
             plate(on, Texture::fromBitmapData(art.get(), false), 100, 100);
             words(on, "EQUIP", 120, 100);
         },
         "text \"EQUIP\" is crossed by Sprite > Sprite > Image (100, 100, 120 x 40) drawn before "
         "it, which has a line of its art through its glyph"},
        {"a count on its plate over the line of an icon's frame",
         [&] {
             auto art = platform::make<platform::display::BitmapData>(120, 40, true, 0xFF3366AA);
             art->fillRect(platform::geom::Rectangle(0, 21, 120, 3), 0xFFFFFFFF);
             plate(on, Texture::fromBitmapData(art.get(), false), 100, 100);
             // The count's plate spans y 112 to 132 and is drawn over the painted line at 121 to
             // 124, so the line no longer reaches the glyphs.
             skin(on, 110, 112, 80, 20);
             words(on, "12", 120, 100);
         },
         ""},
        {"a caption above its tab's underline, and one whose underline its face covers",
         [&] {
             skin(on, 100, 100, 120, 40);
             // At y 130 the line passes below the ink, which ends at 126. The second line, at 320,
             // would cross its caption, but the face drawn after it hides it.
             skin(on, 0, 130, 640, 4);
             words(on, "EQUIP", 120, 100);
             skin(on, 0, 320, 640, 4);
             skin(on, 100, 300, 120, 40);
             words(on, "SKILL", 120, 300);
         },
         ""},
    };
    // Set before the loop because the builders ask for the sentence when they run. Without an
    // argument it gives "LEFT  TIMES" with two spaces, the trace of the dropped placeholder; with
    // 3 it gives "LEFT 3 TIMES".
    game::tools::Config::gi().langConfig =
        platform::Json::parse(R"({"sentence": {"left": "LEFT {0} TIMES"}})");
    // Drops the current Lang instance, so that the next use starts from the table just set.
    game::tools::Lang::resetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = sprite(screen.get());
        on = part.get();
        c.build();
        const std::string found = reports(check);
        if (*c.expected == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.expected), std::string::npos) << found;
        // The same screen passes the strict check, so the report above comes from the fields
        // switched on for this test and not from another fault in the case.
        EXPECT_EQ(strictReports(), "") << "each is off by default";
        part->removeFromParent(true);
    }
}

// The contrast of texts in the frame as drawn: runs where the driver draws (tests/CMakeLists.txt).
class LayoutCheckDrawnTest : public StrictLayoutCheckTest {
protected:
    platform::Ref<TextField> onPlate(uint32_t plate, uint32_t ink, double size = 16,
                                     const std::string& line = "1282 HP") {
        // Plate and text share a part of their own. The plate reaches from (90, 90) to (490, 170),
        // so the line has the one colour behind it.
        auto part = sprite(screen.get());
        auto back = engine_test::quadAt(90, 90, 400, 80, plate);
        part->addChild(back.get());
        auto field = platform::make<TextField>(380, 60, line, "mini", size, ink);
        field->setHAlign("left");
        field->setX(100);
        field->setY(100);
        part->addChild(field.get());
        return field;
    }
    std::string contrastReports() {
        // Switches on the contrast report alone among those behind a field of their own, so a line
        // about opacity or backgrounds cannot stand in for it.
        LayoutCheck check;
        check.contrast = true;
        return reports(check);
    }
    void clear() {
        while (screen->numChildren() > 0) screen->getChildAt(0)->removeFromParent(true);
    }
};

// Grey on white is tried at two heights: 3.94:1 is too little at 16 but enough at 32, so the limit
// depends on the size of the text as well as on the colours. The ratios expected in the reports
// may lie 0.01 under those of the pure colours.
TEST_F(LayoutCheckDrawnTest, ATextThatDoesNotStandOutFromWhatIsDrawnBehindItIsReported) {
    loop().runFrames(1);
    struct Case {
        const char* name;
        uint32_t plate, ink;
        double size;
        const char* expected;
    };
    // The ratios of the colours themselves: 1.59, 3.95, 2.58.
    const std::vector<Case> cases{
        {"dark brown on dark purple", 0x3A1F5C, 0x6B4226, 16,
         "text \"1282 HP\" stands out 1.58:1, below 4.5:1 from what lies behind it (#6B4226 on "
         "#3A1F5C, 16 high)"},
        {"white on dark blue", 0x1A2A5A, 0xFFFFFF, 16, ""},
        {"mid grey on white, small", 0xFFFFFF, 0x808080, 16, "stands out 3.94:1, below 4.5:1"},
        {"mid grey on white, large", 0xFFFFFF, 0x808080, 32, ""},
        {"green on green", 0x2E7D32, 0x4ED230, 16, "stands out 2.58:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onPlate(c.plate, c.ink, c.size);
        const std::string found = contrastReports();
        if (*c.expected == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.expected), std::string::npos) << found;
        // Empties the screen, or the next case would be checked together with this one's text.
        clear();
    }
}

TEST_F(LayoutCheckDrawnTest,
       AnOutlineMakesALightTextOnALightSheetReadableAndAVeiledSceneIsNotJudged) {
    loop().runFrames(1);
    // Fonts of block glyphs 12 x 16, white, one with a dark rim two texels wide around each.
    auto blockFont = [](const std::string& name, bool rimmed) {
        auto page = platform::make<platform::display::BitmapData>(64, 32, true, 0x00000000);
        // The rimmed glyph is filled dark over its whole 12 x 16, then white over the inner 8 x
        // 12, which leaves two texels on each side. For the plain one this fill is transparent, so
        // both fonts have the same white block.
        page->fillRect(platform::geom::Rectangle(0, 0, 12, 16), rimmed ? 0xFF302010 : 0x00000000);
        page->fillRect(platform::geom::Rectangle(2, 2, 8, 12), 0xFFFFFFFF);
        // The font describes character 65 alone, the letter A, which is why the text below is
        // "AAAA". An advance of 14 for glyphs 12 wide leaves a gap of 2 in which the sheet shows.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(
            "<font><info face=\"block\" size=\"16\"/><common lineHeight=\"18\" base=\"16\"/>"
            "<chars><char id=\"65\" x=\"0\" y=\"0\" width=\"12\" height=\"16\" xoffset=\"0\" "
            "yoffset=\"0\" xadvance=\"14\"/></chars></font>"));
        auto font = platform::make<engine::text::BitmapFont>(
            Texture::fromBitmapData(page.get(), false).get(), &document);
        // Fonts are registered by name for the whole process, so both are unregistered once the
        // loop has used them.
        TextField::registerBitmapFont(font.get(), name);
    };
    blockFont("plainblocks", false);
    blockFont("rimmedblocks", true);
    // White on a pale sheet cannot be read; with a dark rim around its glyphs it can.
    for (const char* font : {"plainblocks", "rimmedblocks"}) {
        SCOPED_TRACE(font);
        auto part = sprite(screen.get());
        part->addChild(engine_test::quadAt(90, 90, 400, 80, 0xF0E6C8).get());
        auto field = platform::make<TextField>(380, 60, "AAAA", font, 16, 0xFFFFFF);
        field->setHAlign("left");
        field->setX(100);
        field->setY(100);
        part->addChild(field.get());
        // Text and sheet have the same colours for both fonts. The rim is the sole difference, so
        // it must be what the check takes into account.
        const std::string found = contrastReports();
        if (std::string(font) == "plainblocks")
            EXPECT_NE(found.find("text \"AAAA\" stands out 1.24:1, below 4.5:1 from what lies "
                                 "behind it (#FFFFFF on #F0E6C8"),
                      std::string::npos)
                << found;
        else
            EXPECT_EQ(found, "");
        clear();
    }
    TextField::unregisterBitmapFont("plainblocks");
    TextField::unregisterBitmapFont("rimmedblocks");

    // The scene's faint text below a popup's veil is not the player's to read while it is up.
    auto sceneLayer = sprite(screen.get());
    auto windowLayer = sprite(screen.get());
    // With both layers set, the check can tell the scene's text behind the veil from the popup's
    // own text. The scene's is to be left out, the popup's still judged.
    game::Global::sceneLayer = sceneLayer;
    game::Global::windowLayer = windowLayer;
    auto scene = sprite(sceneLayer.get());
    scene->addChild(engine_test::quadAt(90, 90, 400, 80, 0x3A1F5C).get());
    auto behind = words(scene.get(), "1282", 100, 100);
    auto popup = sprite(windowLayer.get());
    popup->addChild(engine_test::quadAt(0, 0, 640, 960, 0x000000).get());
    popup->getChildAt(0)->setAlpha(0.6);
    popup->addChild(engine_test::quadAt(100, 400, 400, 80, 0xF0E6C8).get());
    auto sure = platform::make<TextField>(380, 60, "SURE", "mini", 16, 0x202020);
    sure->setX(110);
    sure->setY(410);
    popup->addChild(sure.get());
    EXPECT_EQ(contrastReports(), "");
    // Pale ink close to the sheet's 0xF0E6C8. The report expected now shows that the empty result
    // before came from readable ink and not from the popup being skipped.
    sure->setColor(0xE0D6B8);
    EXPECT_NE(contrastReports().find("text \"SURE\" stands out"), std::string::npos);
    // The scene checked alone, its texts under the popup's sheet in the frame: still not judged;
    // a text the popup leaves clear still is.
    LayoutCheck contrast;
    contrast.contrast = true;
    // Runs the check on the scene instead of the whole screen, so the popup is not among the
    // objects given to it although it is still in the frame.
    auto sceneReports = [&] {
        std::string out;
        for (const std::string& line : contrast.run(scene.get())) out += line + "\n";
        return out;
    };
    // Brown on purple is the pair that stands out by just 1.58:1 in the test above, so this text
    // is reported wherever it is judged.
    behind->setColor(0x6B4226);
    // With the veil gone the pale sheet becomes child 0. At y 90 it spans (100, 90) to (500, 170)
    // and hides the scene's text; back at 400 it leaves the text clear, and the report appears.
    popup->getChildAt(0)->removeFromParent(true);
    popup->getChildAt(0)->setY(90);
    EXPECT_EQ(sceneReports(), "");
    popup->getChildAt(0)->setY(400);
    EXPECT_NE(sceneReports().find("text \"1282\" stands out"), std::string::npos);
    // Both layers belong to this test's screen, which the fixture disposes next, so the globals
    // are cleared first.
    game::Global::sceneLayer = nullptr;
    game::Global::windowLayer = nullptr;
}

}  // namespace
}  // namespace game_test
