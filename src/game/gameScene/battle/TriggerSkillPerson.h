#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::battle {

// The skill user's portrait band: a band across the stage, 270 high, in which the user's card
// picture slides in from the left, rests and slides out to the right (3 s in all); the picture
// shows only inside the band.
class TriggerSkillPerson : public engine::display::Sprite {
public:
    static constexpr int32_t rectHeight = 270;

    explicit TriggerSkillPerson(engine::textures::Texture* texture);
    ~TriggerSkillPerson() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle::TriggerSkillPerson")

    // A card without a picture keeps the picture shown before.
    void setCardTexture(engine::textures::Texture* texture);
    void playAnim();
    // Stops the slide; onShowComp does not follow.
    void destroy();

    platform::Function onShowComp;
    engine::display::Image* img() const { return _img.get(); }

private:
    void slideOut();
    void showComp();

    platform::Ref<engine::display::Image> _img;
    platform::Ref<motion::MotionTween> _tw;
};

}  // namespace game::gameScene::battle
