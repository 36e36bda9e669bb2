#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/PopUpBg.h"
#include "platform/Object.h"

namespace game::ui::windows {

// The base of every popup window: the shared shade and background of one of three sizes, a
// title line, a close cross and a big close button, shown on the window layer. Everything a
// window shows goes into `_popUp`, which stands at the background picture's top-left corner.
//
// Windows are built in two steps, so that the most derived `initPopUpUI` runs: `create<T>(...)`
// constructs the object, then calls `initPopUpUI` and then `constructed` (what a subclass's
// constructor would do after its base was built). Values that `initPopUpUI` needs are stored
// by the constructor.
class BasePopUp : public engine::display::Sprite {
public:
    static constexpr int32_t BIG = 1;
    static constexpr int32_t SMALL = 2;
    static constexpr int32_t LITTLE = 3;
    static constexpr const char* POPUP_CLOSE = "POPUP_CLOSE";

    // The popup atlas, built by the first popup ever constructed.
    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;

    template <class T, class... Args>
    static platform::Ref<T> create(Args&&... args) {
        auto window = platform::make<T>(std::forward<Args>(args)...);
        BasePopUp* base = window.get();
        base->initPopUpUI();
        base->constructed();
        return window;
    }

    explicit BasePopUp(const std::string& titleName = "", int32_t type = BIG);
    PLATFORM_CLASS_NAME("game.ui.windows::BasePopUp")

    void setClosePos(int32_t px, int32_t py);
    virtual void addPopUp();
    virtual void closePopUp(bool dispose = false);
    virtual void destory(bool dispose = false);

    // Put back by `resetGame()`: forgets the popup atlas and the shared background (a new GPU
    // context).
    static const RunState::Entry runState;

    engine::display::Sprite* popUp() const { return _popUp.get(); }
    engine::text::TextField* titleTf() const { return _titleTf.get(); }
    button::CloseButton* closeBtn() const { return _closeBtn.get(); }
    button::GreenBigButton* closeBtnb() const { return _closeBtnb.get(); }
    int32_t type() const { return _type; }
    double popUpWidth() const { return contentWidth; }
    double popUpHight() const { return contentHight; }

protected:
    void setPopUpType(const std::string& tName, int32_t type = BIG);
    void setTitleName(const std::string& value);
    void setBgType(int32_t value);
    virtual void initPopUpUI();
    // The rest of a subclass's construction, after `initPopUpUI`.
    virtual void constructed() {}
    void setCloseBtnVis(bool value);
    void addStage(engine::display::DisplayObject* child);
    virtual void onClose(bool dispose = false);

    double contentWidth = 480;
    double contentHight = 620;
    int32_t contentX = 0;
    int32_t contentY = 0;
    platform::Ref<engine::display::DisplayObject> contentBg;
    platform::Ref<engine::display::Sprite> _popUp;
    platform::Ref<PopUpBg> _popBg;
    platform::Ref<button::GreenBigButton> _closeBtnb;

private:
    void updataPopUp();

    std::string _titleName;
    int32_t _type = BIG;
    platform::Ref<engine::text::TextField> _titleTf;
    platform::Ref<button::CloseButton> _closeBtn;
};

}  // namespace game::ui::windows
