#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "toolkit/controls/ButtonFixture.h"

using platform::Ref;
using toolkit::controls::Button;

namespace {

using toolkit_test::kInfinity;

// A label of four characters (40 x 20), a 16 x 16 icon, gap 5 and paddings 10, as in the
// measurements the layout is built for.
class ButtonLayoutTest : public toolkit_test::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        icon = box(16, 16);
        button->setLabel("abcd");
        button->setDefaultIcon(icon.get());
        button->setGap(5);
        button->setPadding(10);
    }

    struct Placement {
        double width, height, labelX, labelY, iconX, iconY;
    };
    void expectPlacement(const Placement& want, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_DOUBLE_EQ(button->width(), want.width);
        EXPECT_DOUBLE_EQ(button->height(), want.height);
        EXPECT_DOUBLE_EQ(label()->x(), want.labelX);
        EXPECT_DOUBLE_EQ(label()->y(), want.labelY);
        EXPECT_DOUBLE_EQ(icon->x(), want.iconX);
        EXPECT_DOUBLE_EQ(icon->y(), want.iconY);
    }

    Ref<engine::display::Quad> icon;
};

TEST_F(ButtonLayoutTest, EveryIconPositionMeasuresAndPlacesLabelAndIcon) {
    struct Case {
        const char* position;
        Placement want;
    };
    // The label's baseline is 15: a baseline icon's bottom sits at label y + 15.
    const Case cases[] = {
        {"left", {81, 40, 31, 10, 10, 12}},
        {"right", {81, 40, 10, 10, 55, 12}},
        {"top", {60, 61, 10, 31, 22, 10}},
        {"bottom", {60, 61, 10, 10, 22, 35}},
        {"leftBaseline", {81, 40, 31, 10, 10, 9}},
        {"rightBaseline", {81, 40, 10, 10, 55, 9}},
        // Manual: the label alone by the alignments, the icon at the paddings.
        {"manual", {60, 40, 10, 10, 10, 10}},
        // An unknown position is laid out as "left".
        {"diagonal", {81, 40, 31, 10, 10, 12}},
    };
    show();
    for (const Case& c : cases) {
        button->setIconPosition(c.position);
        frame();
        expectPlacement(c.want, c.position);
        EXPECT_EQ(button->iconPosition(), c.position);
    }
}

TEST_F(ButtonLayoutTest, OffsetsAreAddedOnceWhateverThePosition) {
    button->setIconOffsetX(3);
    button->setIconOffsetY(4);
    button->setLabelOffsetX(-1);
    button->setLabelOffsetY(2);
    show();
    for (const char* position : {"manual", "diagonal"}) {
        button->setIconPosition(position);
        frame();
        const double iconX = icon->x();
        const double iconY = icon->y();
        const double labelY = label()->y();
        // Laying out again (the state changes twice) puts everything at the same place.
        button->setCurrentState(Button::STATE_DOWN);
        frame();
        button->setCurrentState(Button::STATE_UP);
        frame();
        EXPECT_DOUBLE_EQ(icon->x(), iconX) << position;
        EXPECT_DOUBLE_EQ(icon->y(), iconY) << position;
        EXPECT_DOUBLE_EQ(label()->y(), labelY) << position;
    }
    button->setIconPosition("manual");
    frame();
    EXPECT_DOUBLE_EQ(icon->x(), 13);
    EXPECT_DOUBLE_EQ(icon->y(), 14);
    EXPECT_DOUBLE_EQ(label()->x(), 9);
    EXPECT_DOUBLE_EQ(label()->y(), 12);
}

TEST_F(ButtonLayoutTest, TheFirstSkinSetsTheLeastSize) {
    auto skin = box(100, 30);
    auto larger = box(120, 90);
    button->setDefaultSkin(skin.get());
    button->setDownSkin(larger.get());
    show();
    EXPECT_DOUBLE_EQ(button->width(), 100);
    EXPECT_DOUBLE_EQ(button->height(), 40);
    // The skin is stretched over the button.
    EXPECT_DOUBLE_EQ(skin->width(), 100);
    EXPECT_DOUBLE_EQ(skin->height(), 40);

    // A later skin of another size changes nothing of the recorded size.
    button->setCurrentState(Button::STATE_DOWN);
    frame();
    EXPECT_DOUBLE_EQ(button->width(), 100);
    EXPECT_DOUBLE_EQ(larger->height(), 40);

    // Neither label nor icon: the first skin's size, paddings not added.
    button->setLabel("");
    button->setDefaultIcon(nullptr);
    frame();
    EXPECT_DOUBLE_EQ(button->width(), 100);
    EXPECT_DOUBLE_EQ(button->height(), 30);
}

TEST_F(ButtonLayoutTest, NothingToShowMeasuresZero) {
    button->setLabel("");
    button->setDefaultIcon(nullptr);
    show();
    EXPECT_DOUBLE_EQ(button->width(), 0);
    EXPECT_DOUBLE_EQ(button->height(), 0);
}

TEST_F(ButtonLayoutTest, AnInfiniteGapPushesLabelAndIconApart) {
    button->setGap(kInfinity);
    button->setPaddingLeft(12);
    button->setPaddingRight(8);
    show();
    // Measured with the smaller side padding as the gap: 12 + 16 + 8 + 40 + 8.
    EXPECT_DOUBLE_EQ(button->width(), 84);

    button->setWidth(200);
    for (const char* align : {"left", "center", "right"}) {
        button->setHorizontalAlign(align);
        frame();
        EXPECT_DOUBLE_EQ(icon->x(), 12) << align;
        EXPECT_DOUBLE_EQ(label()->x(), 200 - 8 - 40) << align;
    }
    button->setIconPosition("bottom");
    button->setHeight(100);
    frame();
    EXPECT_DOUBLE_EQ(label()->y(), 10);
    EXPECT_DOUBLE_EQ(icon->y(), 100 - 10 - 16);
}

TEST_F(ButtonLayoutTest, AlignedPairsKeepTheLabelsAlignment) {
    // Centred: the pair is centred on the button.
    button->setPadding(0);
    button->setGap(4);
    button->setIconPosition("right");
    button->setWidth(200);
    show();
    EXPECT_DOUBLE_EQ(label()->x(), 70);
    EXPECT_DOUBLE_EQ(icon->x(), 114);

    struct Case {
        const char* position;
        const char* hAlign;
        const char* vAlign;
        double labelX, labelY, iconX, iconY;
    };
    // Button 200 x 100, paddings 0, gap 4.
    const Case cases[] = {
        {"right", "right", "top", 140, 0, 184, 0},
        {"left", "left", "bottom", 20, 80, 0, 84},
        {"top", "left", "top", 0, 20, 0, 0},
        {"bottom", "right", "bottom", 160, 60, 184, 84},
    };
    button->setHeight(100);
    for (const Case& c : cases) {
        button->setIconPosition(c.position);
        button->setHorizontalAlign(c.hAlign);
        button->setVerticalAlign(c.vAlign);
        frame();
        SCOPED_TRACE(std::string(c.position) + " " + c.hAlign + " " + c.vAlign);
        EXPECT_DOUBLE_EQ(label()->x(), c.labelX);
        EXPECT_DOUBLE_EQ(label()->y(), c.labelY);
        EXPECT_DOUBLE_EQ(icon->x(), c.iconX);
        EXPECT_DOUBLE_EQ(icon->y(), c.iconY);
    }
}

TEST_F(ButtonLayoutTest, AnExplicitWidthLimitsTheLabelBeforeItIsMeasured) {
    button->setLabel("abcdefghij");  // 100 wide on one line
    button->setDefaultIcon(nullptr);
    button->setWidth(60);
    show();
    // 60 - 20 leaves 40: three lines of 20.
    EXPECT_DOUBLE_EQ(label()->maxWidth(), 40);
    EXPECT_DOUBLE_EQ(button->height(), 80);

    // Beside an icon the limit also leaves out the icon and the gap.
    button->setDefaultIcon(icon.get());
    button->setWidth(81);
    frame();
    EXPECT_DOUBLE_EQ(label()->maxWidth(), 81 - 20 - 16 - 5);

    // Both sides explicit: nothing is measured.
    button->setHeight(50);
    frame();
    const int measured = label()->measureCount;
    button->setGap(6);
    frame();
    EXPECT_EQ(label()->measureCount, measured + 1);  // the renderer's own drawing only
    EXPECT_DOUBLE_EQ(button->height(), 50);
}

TEST_F(ButtonLayoutTest, AnIconWithoutLabelIsPlacedAlone) {
    button->setLabel("");
    button->setLabelOffsetX(7);
    button->setSize(100, 50);
    show();
    EXPECT_FALSE(label()->visible());
    EXPECT_DOUBLE_EQ(icon->x(), 10 + (100 - 20 - 16) / 2.0);
    EXPECT_DOUBLE_EQ(icon->y(), 10 + (50 - 20 - 16) / 2.0);
    EXPECT_DOUBLE_EQ(label()->x(), 0);
}

}  // namespace
