/*
 * Keeps the single shade and background and moves it between popup windows. takeInto puts it at
 * the bottom of a window and notes that window at the end of a list; handBack removes the note
 * and, if that window held the background, walks the list from its end to find the next owner. The
 * list holds weak references, so a noted window can still be destroyed. BasePopUp reads its size
 * and position from the picture chosen here.
 */
#include "game/ui/windows/PopUpBg.h"

#include <vector>

#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/windows/BasePopUp.h"

namespace game::ui::windows {
namespace {

platform::Ref<PopUpBg>& popUpBgInstance() {
    static platform::Ref<PopUpBg> bg;
    return bg;
}

}  // namespace

// The first call builds the background, whose constructor reads the popup atlas, so a BasePopUp
// must have been constructed before it.
PopUpBg* PopUpBg::gi() {
    if (!popUpBgInstance()) popUpBgInstance() = platform::make<PopUpBg>();
    return popUpBgInstance().get();
}

const RunState::Entry PopUpBg::runState{RunState::Part::Screens,
                                        [] { popUpBgInstance() = nullptr; }};

PopUpBg::PopUpBg() {
    addChild(platform::make<tools::DrawRectangle>(int32_t(Global::stageWidth),
                                                  int32_t(Global::stageHeight), 0x000000, 0.5,
                                                  tools::DrawRectangle::RECT, 0)
                 .get());
    auto picture = [this](engine::textures::Texture* texture) {
        auto image = platform::make<engine::display::Image>(texture);
        addChild(image.get());
        centerBg(image.get());
        image->setVisible(false);
        image->setBlendMode("none");
        return image;
    };
    _bigBg = picture(BasePopUp::UItextureAtlas->getTexture("pop_mainbg").get());
    _smallBg = picture(managers::NAssetManager::getIconUI("pop_mainsmall"));
    _littleBg = picture(managers::NAssetManager::getIconUI("pop_mainlittle"));
}

void PopUpBg::setBgType(int32_t type) {
    _bigBg->setVisible(false);
    _smallBg->setVisible(false);
    _littleBg->setVisible(false);
    engine::display::Image* chosen = type == 1   ? _bigBg.get()
                                     : type == 2 ? _smallBg.get()
                                     : type == 3 ? _littleBg.get()
                                                 : nullptr;
    // _bg is left alone here, so the size getters go on measuring the picture chosen before.
    if (!chosen) return;
    chosen->setVisible(true);
    _bg = chosen;
}

void PopUpBg::takeInto(engine::display::Sprite* holder, int32_t type) {
    // Removing an older note of the same window keeps it listed once, at its newest place: with A
    // and B noted, taking it into A again gives B, A. Notes of destroyed windows go too.
    std::erase_if(_holders, [holder](const Holder& h) {
        auto held = h.holder.lock();
        return !held || held.get() == holder;
    });
    _holders.push_back({platform::WeakRef<engine::display::Sprite>(holder), type});
    holder->addChildAt(this, 0);
}

void PopUpBg::handBack(engine::display::Sprite* holder) {
    platform::Ref<PopUpBg> self(this);
    std::erase_if(_holders, [holder](const Holder& h) {
        auto held = h.holder.lock();
        return !held || held.get() == holder;
    });
    // A window closed below another does not hold the background, so dropping its note is enough.
    if (parent() != holder) return;
    removeFromParent(false);
    // The window below, the last one noted that is still shown.
    while (!_holders.empty()) {
        // With A and B left and B off the stage, B's note is dropped and A gets the background.
        // A's note stays, so closing A later works the same way.
        const Holder below = _holders.back();
        auto shown = below.holder.lock();
        if (shown && shown->stage()) {
            shown->addChildAt(this, 0);
            setBgType(below.type);
            return;
        }
        _holders.pop_back();
    }
}

int32_t PopUpBg::bgWidth() const {
    return _bg ? int32_t(_bg->width()) : 0;
}
int32_t PopUpBg::bgHight() const {
    return _bg ? int32_t(_bg->height()) : 0;
}
int32_t PopUpBg::bgX() const {
    return _bg ? int32_t(_bg->x()) : 0;
}
int32_t PopUpBg::bgY() const {
    return _bg ? int32_t(_bg->y()) : 0;
}

// On a stage 640 wide, a picture 480 wide lands at x 80.
void PopUpBg::centerBg(engine::display::Image* disp) {
    disp->setX((Global::stageWidth - disp->width()) / 2);
    disp->setY((Global::stageHeight - disp->height()) / 2);
}

}  // namespace game::ui::windows
