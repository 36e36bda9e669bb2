/*
 * Shows fonts, music, a button sound and an animation clip on one screen and traces each step. The
 * constructor does what needs no animations: it registers the fonts, lays out the text lines,
 * starts the music and listens for the application going to the background and back. It then
 * starts the animation manager, and the button is added only in onLoadOver, so a tap cannot ask
 * for a clip before the animations are there.
 */
#include "app/MediaDemo.h"

#include <string>
#include <utility>

#include "app/Application.h"
#include "engine/display/Button.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/managers/AnimationManager.h"
#include "game/managers/FontManager.h"
#include "game/managers/SoundManager.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/media/SoundChannel.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace app {
namespace {

using game::managers::SoundManager;

constexpr double LINE_HEIGHT = 70;
constexpr double MEDIADEMO_BUTTON_WIDTH = 240;
constexpr double MEDIADEMO_BUTTON_HEIGHT = 90;

}  // namespace

// The fonts are registered before the text fields that name them are made.
MediaDemo::MediaDemo() {
    game::managers::FontManager::gi()->registbb_Font();
    platform::testTrace("fonts registered");
    const std::pair<std::string, std::string> lines[] = {
        {game::Global::WORDART, "WordArt 战斗 123"},
        {game::Global::NUMBER, "NUMBER 0123456789"},
        {game::Global::BUTTON, "BUTTON 确定 OK"},
        {game::Global::BASEFONT, "BASEFONT 卡牌 text"},
        {game::Global::NUMFONT, "CharcoalCY 9876 native"},
    };
    // The five lines start at y 40, 110, 180, 250 and 320 and end at 390, which leaves room for
    // the button at 440.
    double y = 40;
    for (const auto& [font, text] : lines) {
        auto field = platform::make<engine::text::TextField>(Application::STAGE_WIDTH - 40,
                                                             LINE_HEIGHT, text, font, 30, 0xFFFFFF);
        field->setX(20);
        field->setY(y);
        addChild(field.get());
        y += LINE_HEIGHT;
    }

    // Both switches are turned on before the first sound is asked for; the action switch serves
    // the button effect later.
    SoundManager::setSceneSoundOpen(true);
    SoundManager::setActionSoundOpen(true);
    SoundManager::playSceneSound(SoundManager::LOGINSCENE);
    // Without a current channel nothing is traced, so a missing line means the music did not
    // start.
    if (SoundManager::currentChannel()) platform::testTrace("music playing");

    // After the program's own listeners, which pause and resume the music.
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        // A weak function does not keep this demo alive through the application's listener list.
        native->addEventListener(platform::events::Event::DEACTIVATE,
                                 platform::Function::weak(this, &MediaDemo::onDeactivate));
        native->addEventListener(platform::events::Event::ACTIVATE,
                                 platform::Function::weak(this, &MediaDemo::onActivate));
    }

    start(MainClass::of<game::managers::AnimationManager>());
}

// Removal names the same object and methods as the constructor did, so the two lists must be kept
// in step when a listener is added.
MediaDemo::~MediaDemo() {
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->removeEventListener(platform::events::Event::DEACTIVATE,
                                    platform::Function::weak(this, &MediaDemo::onDeactivate));
        native->removeEventListener(platform::events::Event::ACTIVATE,
                                    platform::Function::weak(this, &MediaDemo::onActivate));
    }
}

// The program's own listener has paused the music by now, so the position is asked of the manager
// and not of a channel.
void MediaDemo::onDeactivate() {
    platform::testTrace("music paused at " + std::to_string(SoundManager::position()));
}

// Resuming has already happened, so the current channel gives the position; the cast drops the
// fraction, 1234.7 becoming 1234. Without a channel nothing is traced.
void MediaDemo::onActivate() {
    if (platform::media::SoundChannel* channel = SoundManager::currentChannel()) {
        platform::testTrace("music resumed at " +
                            std::to_string(static_cast<int>(channel->position())));
    }
}

void MediaDemo::onLoadOver() {
    platform::testTrace("animations loaded");
    // These colours carry their alpha in the top byte, 0xFF for opaque, while the font colour
    // below is plain RGB. The pressed state is a darker blue.
    const auto up = engine::textures::Texture::fromColor(MEDIADEMO_BUTTON_WIDTH,
                                                         MEDIADEMO_BUTTON_HEIGHT, 0xFF3A7BD5);
    const auto down = engine::textures::Texture::fromColor(MEDIADEMO_BUTTON_WIDTH,
                                                           MEDIADEMO_BUTTON_HEIGHT, 0xFF2A5BA5);
    mButton = platform::make<engine::display::Button>(up.get(), "确定 OK", down.get());
    mButton->setFontName(game::Global::BUTTON);
    mButton->setFontSize(30);
    mButton->setFontColor(0xFFFFFF);
    mButton->setX((Application::STAGE_WIDTH - MEDIADEMO_BUTTON_WIDTH) / 2);
    mButton->setY(440);
    mButton->addEventListener(engine::events::Event::TRIGGERED,
                              platform::Function::weak(this, &MediaDemo::onTriggered));
    addChild(mButton.get());
}

void MediaDemo::onTriggered() {
    SoundManager::playActionSound(SoundManager::BUTTON);
    // The manager may have no clip of this name. The sound has been asked for by then, so the
    // trace tells that case apart and the stage is left as it was.
    mClip = game::managers::AnimationManager::gi()->getAnimationAnim("skill_1002", 0);
    if (!mClip) {
        platform::testTrace("button effect; no clip skill_1002");
        return;
    }
    // Dividing by 2.0 keeps the half pixel of an odd width.
    mClip->setX(Application::STAGE_WIDTH / 2.0);
    mClip->setY(720);
    addChild(mClip);
    mClip->setVisible(true);
    mClip->play();
    platform::testTrace("button effect and clip skill_1002");
}

}  // namespace app
