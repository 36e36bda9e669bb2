#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/IAlertManager.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::tools {

// The one service through which screens tell the player something short or ask a quick
// question: flying texts (one at a time; a new one replaces the one shown), the message
// dialogue, the quantity chooser, the reward list and centred windows on the window layer.
// It is never shown itself; it owns the flying text's strip.
class AlertManager : public engine::display::Sprite, public IAlertManager {
public:
    AlertManager() = default;
    PLATFORM_CLASS_NAME("game.tools::AlertManager")

    // The single manager; the first call installs it as the client's IAlertManager, so the
    // server client's error texts fly too.
    static AlertManager* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void dialogue(const std::string& title, const std::string& msg, const std::string& leftName,
                  platform::Function leftFun, const std::string& rightName,
                  platform::Function rightFun, bool aloneSure = false,
                  engine::display::DisplayObject* display = nullptr, int32_t type = 0);
    void closeDialogue();
    // The strip rises from y 240 to 200 in 0.3 s, waits 1 s, fades out in 1 s and leaves the
    // window layer.
    void alertFlySentence(const std::string& lang) override;
    void alertSelectNumWindow(const std::string& title, platform::Function onSureFun,
                              const std::string& nameStr, int32_t unitPrice, int32_t type,
                              int32_t maxNum, const std::string& info = "");
    void alertReceiveWindow(const std::vector<platform::Value>& items, const std::string& name = "",
                            const std::string& info = "");
    // Puts window on top of the window layer: centred on the stage, or where it stands when it
    // is already shown there.
    void alertWindow(engine::display::DisplayObject* window);

    engine::display::Sprite* langSpr() const { return _langSpr.get(); }
    engine::text::TextField* langTf() const { return _langTf.get(); }

private:
    static void centerWindow(engine::display::DisplayObject* window);
    void onRisen();
    void onFaded();

    platform::Ref<engine::display::Sprite> _langSpr;
    platform::Ref<DrawRectangle> _langBg;
    platform::Ref<engine::text::TextField> _langTf;
    platform::Ref<motion::MotionTween> _tw;
};

}  // namespace game::tools
