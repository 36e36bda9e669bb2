#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/gameScene/novice/INoviceControl.h"
#include "game/tools/BaseButton.h"
#include "game/tools/DrawRectangle.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::novice {

// The new player's tutorial: an overlay on the system layer that darkens the stage and shows a
// guide figure with a message box and a spinning ring; a tap on the ring is the only thing the
// player can do. Each tap carries out one of 21 steps on the player's behalf (a scene switch or
// a press of a scene's tutorial hook) and shows the next. Six of the hooked presses send their
// request to the tutorial route of their checkpoint: the routing is on for the hooked call
// only. A later login resumes at the player's tutorial value; the last step ends the tutorial,
// releases the overlay's parts and its atlas and opens the activity list.
class NoviceControl : public engine::display::Sprite {
public:
    static constexpr const char* TACTF = "noviceUI_ctf";
    static constexpr const char* TAXML = "noviceUI_xml";
    // The scene slots the tutorial's hooks drive: the overlay goes up only while every one of
    // them is a screen of its own, not a placeholder.
    static const std::vector<std::string>& hookedSlots();

    // What the tutorial asks of the scene controller and of the main page's frame; the real
    // one forwards to SceneController::gi() and the frame's parts, tests record the calls.
    class Scenes {
    public:
        virtual ~Scenes() = default;
        virtual void gotoDuplicationScene();
        virtual void gotoStoreScene();
        virtual void gotoCardInfoScene(int32_t cardId, int32_t index);
        virtual void backHome();
        virtual void backLastScene(bool dispose);
        virtual void noviceDuplication(int32_t row);
        virtual void noviceRecuit(int32_t step, platform::Function callback);
        virtual void noviceCard(int32_t a, int32_t b);
        virtual void noviceSelectCard(int32_t step);
        virtual void noviceBattle(int32_t type);
        virtual void noviceEquip(int32_t step);
        virtual void noviceStrenEquip(platform::Function callback);
        virtual void setBattleOverFun(platform::Function callback);
        // Makes the scrolling tips, the header and the footer visible, those asked for.
        virtual void showFrame(bool tips, bool header, bool footer);
    };
    // The controller the tutorial uses (tests); null puts the real one back.
    static void setScenes(Scenes* scenes);

    static platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;

    // The single overlay, made on the first call (after the end, a new one).
    static NoviceControl* gi();
    // The overlay as it stands, or null.
    static NoviceControl* current();
    // Installs the tutorial as the main page's INoviceControl (the wiring).
    static void install();
    // Put back by `resetGame()`: drops the overlay, the atlas and the test controller.
    static const RunState::Entry runState;

    NoviceControl();
    ~NoviceControl() override;
    PLATFORM_CLASS_NAME("game.gameScene.novice::NoviceControl")

    void completeHandler();
    // Chooses the first step from the player's tutorial value.
    void initNoviceData(int32_t start);
    void setStep();
    void setBtnPos();
    void onStepClick();
    void showOver();
    // Ends the tutorial on the server ("/user/guide").
    void strenBack();
    void onResult();

    int32_t stepIndex() const { return _stepIndex; }
    int32_t bigStep() const { return _bigStep; }
    bool isStep() const { return _isStep; }
    engine::display::Sprite* veil() const { return _mask.get(); }
    // The ring's touch area: a clear square about the ring's centre that takes the tap, under the
    // spinning ring's picture (a rotated square's corners would run past the stage's edges).
    engine::display::Sprite* ring() const { return _stepBtn.get(); }
    engine::display::Image* ringPicture() const { return _ringImg.get(); }
    engine::display::Sprite* figureGroup() const { return _manSpr.get(); }
    engine::display::Sprite* messageBox() const { return _msgSpr.get(); }
    engine::display::Image* figure() const { return _person.get(); }
    engine::text::TextField* message() const { return _msgTf.get(); }
    motion::MotionTween* spin() const { return _tw.get(); }

private:
    // Routing for the hooked call of one checkpoint: on before the call, off after it.
    template <typename Hook>
    void routed(int32_t checkpoint, Hook hook);
    void hide();
    void showMessage(int32_t step);
    void traceRing() const;
    void placeRing(double x, double y);
    void onRingTouch(engine::events::Event* event);
    void showRing(bool shown);
    // The end of the tutorial on the client: home, the overlay emptied and released, the
    // activity list.
    void finish();
    // The resumed first tap of step 18; false when it ended the tutorial.
    bool resumedStep18();
    platform::Ref<engine::textures::Texture> texture(const std::string& name) const;

    platform::Ref<tools::DrawRectangle> _mask;
    platform::Ref<engine::display::Sprite> _stepBtn;
    // A press began on the ring's square (its release there is the tap).
    bool _ringPressed = false;
    platform::Ref<engine::display::Image> _ringImg;
    int32_t _stepIndex = 1;
    platform::Ref<engine::display::Image> _person;
    platform::Ref<engine::display::Sprite> _msgSpr;
    platform::Ref<engine::display::Sprite> _manSpr;
    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<motion::MotionTween> _tw;
    int32_t _bigStep = 0;
    bool _isStep = true;
    bool _ended = false;
};

}  // namespace game::gameScene::novice
