#pragma once

#include <cstdint>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/CardHeadIcon.h"
#include "game/ui/windows/BasePopUp.h"

namespace game::gameScene::store::recruit {

// The small window of a recruitment tier's gift card: its name, head and description.
class ShadowGiftPan : public ui::windows::BasePopUp {
public:
    ShadowGiftPan();
    PLATFORM_CLASS_NAME("game.gameScene.store.recruit::ShadowGiftPan")

    static ShadowGiftPan* gi();
    // The window while it exists, else null.
    static ShadowGiftPan* current() { return _instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void setData(int32_t cardId);
    // Disposes the window whatever the argument; the next gi() builds a new one.
    void destory(bool dispose = false) override;

    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    items::CardHeadIcon* head() const { return _head.get(); }

protected:
    void initPopUpUI() override;
    void onClose(bool dispose = false) override;

private:
    static inline platform::Ref<ShadowGiftPan> _instance;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<items::CardHeadIcon> _head;
    platform::Ref<engine::text::TextField> _infoTf;
};

}  // namespace game::gameScene::store::recruit
