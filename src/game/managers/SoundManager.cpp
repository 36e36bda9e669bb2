#include "game/managers/SoundManager.h"

#include <array>
#include <cmath>
#include <vector>

#include "game/managers/MediaAssets.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

namespace game::managers {
namespace {

using platform::Ref;
using platform::media::Sound;
using platform::media::SoundChannel;

// How often a music track repeats once started.
constexpr int32_t kMusicLoops = 1000;

struct State {
    bool sceneOpen = false;
    bool actionOpen = false;
    bool isInit = true;
    // Tracks 1 to 5 and effects 1 to 4 at their codes; index 0 unused.
    std::array<Ref<Sound>, 6> tracks;
    std::array<Ref<Sound>, 5> effects;
    Ref<SoundChannel> befSound;
    Ref<Sound> mainSound;
    int32_t saveType = 0;
    int32_t position = 0;
    // Effects that may still play: a channel nobody holds would be cut off at once.
    std::vector<Ref<SoundChannel>> effectChannels;
};

State& soundManagerState() {
    static State* s = new State;
    return *s;
}

}  // namespace

void SoundManager::init() {
    State& s = soundManagerState();
    if (!s.isInit) return;
    s.isInit = false;
    s.tracks[LOGINSCENE] = MediaAssets::sound(loginScene);
    s.tracks[MAINNSCENE] = MediaAssets::sound(mainscene);
    s.tracks[BATTLESCENE] = MediaAssets::sound(battlescene);
    s.tracks[ACTIVITYSCENE] = MediaAssets::sound(activityscene);
    s.tracks[LASTSCENE] = MediaAssets::sound(lastscene);
    s.effects[BATTLE] = MediaAssets::sound(battle);
    s.effects[BUTTON] = MediaAssets::sound(button);
    s.effects[EXCHANGE] = MediaAssets::sound(exchange);
    s.effects[STRENGTH] = MediaAssets::sound(strength);
}

void SoundManager::setSceneSoundOpen(bool value) {
    State& s = soundManagerState();
    s.sceneOpen = value;
    if (!value) {
        stop();
        return;
    }
    if (s.isInit) init();
    // Switching music back on plays the chosen track again: asking for the track already
    // chosen would be ignored.
    play();
}

void SoundManager::setActionSoundOpen(bool value) {
    State& s = soundManagerState();
    s.actionOpen = value;
    if (value && s.isInit) init();
}

void SoundManager::playSceneSound(int32_t type) {
    State& s = soundManagerState();
    if (!s.sceneOpen || type == s.saveType) return;
    s.saveType = type;
    if (s.befSound) {
        s.befSound->stop();
        s.befSound = nullptr;
    }
    if (type >= LOGINSCENE && type <= LASTSCENE) {
        s.mainSound = s.tracks[type];
        // A remembered resume point belongs to the track that was paused.
        s.position = 0;
    }
    play();
}

void SoundManager::play() {
    State& s = soundManagerState();
    if (!s.sceneOpen || !s.mainSound) return;
    // One music channel at a time: an activation while music plays does not start a second.
    if (s.befSound && s.befSound->playing()) return;
    s.befSound = s.mainSound->play(s.position, kMusicLoops, nullptr);
}

void SoundManager::stop() {
    State& s = soundManagerState();
    if (!s.befSound) return;
    s.position = static_cast<int32_t>(std::trunc(s.befSound->position()));
    s.befSound->stop();
    s.befSound = nullptr;
}

void SoundManager::playActionSound(int32_t type) {
    State& s = soundManagerState();
    if (!s.actionOpen || type < BATTLE || type > STRENGTH || !s.effects[type]) return;
    std::erase_if(s.effectChannels, [](const Ref<SoundChannel>& c) { return !c->playing(); });
    // The platform's loop count is the number of repeats after the first play.
    if (auto channel = s.effects[type]->play(0, 0, nullptr)) {
        s.effectChannels.push_back(std::move(channel));
    }
}

bool SoundManager::sceneSoundOpen() {
    return soundManagerState().sceneOpen;
}

bool SoundManager::actionSoundOpen() {
    return soundManagerState().actionOpen;
}

SoundChannel* SoundManager::currentChannel() {
    return soundManagerState().befSound.get();
}

Sound* SoundManager::currentTrack() {
    return soundManagerState().mainSound.get();
}

int32_t SoundManager::currentType() {
    return soundManagerState().saveType;
}

int32_t SoundManager::position() {
    return soundManagerState().position;
}

Sound* SoundManager::soundOf(int32_t type, bool effect) {
    State& s = soundManagerState();
    if (effect) return type >= BATTLE && type <= STRENGTH ? s.effects[type].get() : nullptr;
    return type >= LOGINSCENE && type <= LASTSCENE ? s.tracks[type].get() : nullptr;
}

const RunState::Entry SoundManager::runState{RunState::Part::Services, [] {
                                                 State& s = soundManagerState();
                                                 if (s.befSound) s.befSound->stop();
                                                 for (const auto& channel : s.effectChannels)
                                                     channel->stop();
                                                 s = State{};
                                             }};

}  // namespace game::managers
