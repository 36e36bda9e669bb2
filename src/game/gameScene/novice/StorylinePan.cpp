/*
 * Builds a strip of three picture pages and moves it behind a fixed window the size of the stage.
 * A tap goes from the page's TouchManager to StoryClick::onClick, which passes the page number to
 * storyClick(); that either slides the strip or goes on to onEnd(). The panel lives in a single
 * instance slot, filled by gi() and emptied by dispose() or by the run state reset. Its end
 * callback must be set before page 3 is tapped, as onEnd() calls it once and then disposes the
 * panel.
 */
#include "game/gameScene/novice/StorylinePan.h"

#include <cmath>

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/tools/DrawRectangle.h"
#include "motion/MotionTween.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"

namespace game::gameScene::novice {
namespace {

// The slot is allocated once and never freed, so a panel still held at program exit is not
// destroyed among the other statics.
platform::Ref<StorylinePan>& storylinePanInstance() {
    static auto* single = new platform::Ref<StorylinePan>;
    return *single;
}

}  // namespace

// One page: the picture over the whole stage, a dark caption band and the caption; a tap
// anywhere on it reports the page number.
class StorylinePan::StoryClick : public engine::display::Sprite {
public:
    StoryClick(int32_t id, engine::display::Image* image, const std::string& text,
               platform::Function clickFun)
        : _id(id), _clickFun(std::move(clickFun)) {
        // Sizes are read from the stage when the page is built; a later change of stage size does
        // not reach an existing page.
        const double w = Global::stageWidth, h = Global::stageHeight;
        image->setWidth(w);
        image->setHeight(h);
        image->setBlendMode(engine::display::BlendMode::NONE);
        addChild(image);
        auto band = platform::make<tools::DrawRectangle>(static_cast<int32_t>(w), 120, 0x000000,
                                                         0.3, tools::DrawRectangle::RECT);
        // The band is 120 high and ends at the stage's bottom. With a stage 640 high it starts at
        // 520, and the caption box runs from 530 to 630.
        band->setY(h - 120);
        addChild(band.get());
        // The caption keeps 10 from the band's edges (the stage's bottom one among them); it
        // wraps between characters and shrinks until it fits: the longest caption takes four
        // lines at about size 23.
        auto caption = platform::make<engine::text::TextField>(
            static_cast<int32_t>(w) - 40, 100, text, Global::BASEFONT, 30, 0xFFFFFF, true);
        caption->setAutoScale(true);
        caption->setHAlign("left");
        caption->setVAlign("top");
        caption->setX(20);
        caption->setY(band->y() + 10);
        addChild(caption.get());
        auto to = platform::make<managers::TouchObject>(this);
        to->click = platform::Function::weak(this, &StoryClick::onClick);
        _tm = platform::make<managers::TouchManager>();
        _tm->add(to.get());
    }
    PLATFORM_CLASS_NAME("game.gameScene.novice::StorylinePan::StoryClick")

    void onClick(engine::events::Event*) {
        // Holds the page through the callback: a tap on page 3 disposes the panel, which removes
        // this very page while onClick() is still running.
        platform::Ref<StoryClick> self(this);
        if (_clickFun) _clickFun(platform::Value(_id));
    }

    void dispose() override {
        // The touch manager goes first, so no tap can arrive while the page is being emptied.
        if (_tm) _tm->dispose();
        _tm = nullptr;
        _clickFun = nullptr;
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

private:
    int32_t _id = 0;
    platform::Function _clickFun;
    platform::Ref<managers::TouchManager> _tm;
};

StorylinePan* StorylinePan::gi() {
    if (!storylinePanInstance()) storylinePanInstance() = platform::make<StorylinePan>();
    return storylinePanInstance().get();
}

const RunState::Entry StorylinePan::runState{
    RunState::Part::Screens, [] {
        // A slide may still be running on the strip; it is stopped before the panel's reference is
        // dropped. The end callback is not called on this path.
        if (storylinePanInstance())
            motion::MotionTween::killTweensOf(storylinePanInstance()->_spr.get());
        storylinePanInstance() = nullptr;
    }};

StorylinePan::StorylinePan() : _story1(STORY_1_JPG), _story2(STORY_2_JPG), _story3(STORY_3_JPG) {
    _spr = platform::make<engine::display::Sprite>();
    addChild(_spr.get());
    // Three parallel tables: entry n - 1 of each belongs to page n, and the same n is the number
    // the page reports when tapped.
    const std::string* pictures[] = {&_story1, &_story2, &_story3};
    const char* captions[] = {STORY1, STORY2, STORY3};
    platform::Ref<StoryClick>* pages[] = {&_stClick1, &_stClick2, &_stClick3};
    for (int32_t n = 1; n <= 3; ++n) {
        auto image = platform::make<engine::display::Image>(getImageTex(*pictures[n - 1]).get());
        *pages[n - 1] =
            platform::make<StoryClick>(n, image.get(), captions[n - 1],
                                       platform::Function::weak(this, &StorylinePan::storyClick));
        _spr->addChild(pages[n - 1]->get());
    }
    // The offsets must match the distances storyClick() slides by. Each page is as wide as its
    // picture, which was set to the stage width, so with a stage 960 wide the pages stand at 0,
    // 960 and 1920.
    _stClick2->setX(_stClick1->width());
    _stClick3->setX(_stClick1->width() * 2);
    // The clip sits on the panel and not on the strip, so it stays still while the strip moves and
    // hides the neighbouring pages.
    const double allHeight = Global::stageAllHeight;
    const platform::geom::Rectangle clip(0, 0, Global::stageWidth, allHeight);
    setClipRect(&clip);
}

StorylinePan::~StorylinePan() = default;

engine::display::Sprite* StorylinePan::page(int32_t id) const {
    return id == 1   ? _stClick1.get()
           : id == 2 ? _stClick2.get()
           : id == 3 ? _stClick3.get()
                     : nullptr;
}

platform::Ref<engine::textures::Texture> StorylinePan::getImageTex(const std::string& cls) {
    if (auto bitmap = managers::NAssetManager::getBitmapFromLib(cls))
        return engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
    platform::trace("StorylinePan: no picture " + cls);
    return engine::textures::Texture::fromColor(Global::stageWidth, Global::stageHeight, 0xFF000000,
                                                false, 1);
}

void StorylinePan::storyClick(int32_t id) {
    using motion::MotionTween;
    if (id == 1 || id == 2) {
        // The target is absolute, not a step from the present place: page 2 on a stage 960 wide
        // gives x = -1920. A second tap on the same page during the slide therefore aims at the
        // same spot and cannot overshoot.
        MotionTween::to(_spr.get(), 1, MotionTween::Vars::of({{"x", -Global::stageWidth * id}}));
    } else if (id == 3) {
        onEnd();
    }
}

void StorylinePan::onEnd() {
    // The callback runs while the panel is still whole and still the one gi() returns. It is
    // called through a copy, so it may replace or clear endFun; if it disposes the panel itself,
    // the dispose() below returns at once.
    platform::Ref<StorylinePan> self(this);
    if (endFun) {
        const platform::Function next = endFun;
        next();
    }
    dispose();
}

void StorylinePan::dispose() {
    if (_disposed) return;
    _disposed = true;
    // The instance slot may hold the last reference, and it is cleared further down; this one
    // keeps the panel alive until Sprite::dispose() has run.
    platform::Ref<StorylinePan> self(this);
    _story1.clear();
    _story2.clear();
    _story3.clear();
    if (_spr) {
        motion::MotionTween::killTweensOf(_spr.get());
        while (_spr->numChildren() > 0) _spr->removeChildAt(0, true);
    }
    while (numChildren() > 0) removeChildAt(0, true);
    // The slot is cleared only if it holds this panel, so disposing a panel made outside gi()
    // leaves the shared one in place.
    if (storylinePanInstance() == this) storylinePanInstance() = nullptr;
    Sprite::dispose();
}

}  // namespace game::gameScene::novice
