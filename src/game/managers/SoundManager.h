#pragma once

#include <cstdint>
#include <string>

#include "game/RunState.h"
#include "platform/Object.h"

namespace platform::media {
class Sound;
class SoundChannel;
}  // namespace platform::media

namespace game::managers {

// The game's music (one looping track per kind of screen) and its four effects, behind two
// switches that start off and are not stored. Music pauses with stop() and resumes from the
// same place with play(); the program connects its "deactivate" and "activate" events to them.
// Class-level only.
class SoundManager {
public:
    SoundManager() = delete;

    // Music track codes.
    static constexpr int32_t LOGINSCENE = 1;
    static constexpr int32_t MAINNSCENE = 2;
    static constexpr int32_t BATTLESCENE = 3;
    static constexpr int32_t ACTIVITYSCENE = 4;
    static constexpr int32_t LASTSCENE = 5;
    // Effect codes (BATTLE here is the attack effect, unrelated to AnimationManager::BATTLE).
    static constexpr int32_t BATTLE = 1;
    static constexpr int32_t BUTTON = 2;
    static constexpr int32_t EXCHANGE = 3;
    static constexpr int32_t STRENGTH = 4;

    // The embedded sounds.
    static inline const std::string loginScene = "loginscene_mp3";
    static inline const std::string mainscene = "mainscene_mp3";
    static inline const std::string battlescene = "battlescene_mp3";
    static inline const std::string activityscene = "activityscene_mp3";
    static inline const std::string lastscene = "lastscene_mp3";
    static inline const std::string battle = "battle_mp3";
    static inline const std::string button = "button_mp3";
    static inline const std::string exchange = "exchange_mp3";
    static inline const std::string strength = "strength_mp3";

    // Makes the nine sounds, once. A missing or undecodable asset gives a silent sound.
    static void init();
    // The music switch: off stops the music at once (remembering where); on makes the sounds
    // when they were never made and plays the current track, if any.
    static void setSceneSoundOpen(bool value);
    // The effects switch: on makes the sounds when they were never made.
    static void setActionSoundOpen(bool value);
    // Switches the music to the track of that code; the track already chosen is not restarted.
    static void playSceneSound(int32_t type);
    // Starts the current track at the remembered position, unless it is already playing.
    static void play();
    // Stops the music and remembers where it stopped.
    static void stop();
    // Plays one effect once (nothing with the effects switched off or for another code).
    static void playActionSound(int32_t type);

    static bool sceneSoundOpen();
    static bool actionSoundOpen();
    // The channel of the music now playing, or null.
    static platform::media::SoundChannel* currentChannel();
    // The current music track, or null.
    static platform::media::Sound* currentTrack();
    // The code of the current music track (0 before the first).
    static int32_t currentType();
    // Where the music starts on the next play(), in milliseconds.
    static int32_t position();
    // The sound of a track code (1 to 5) or, with `effect`, of an effect code (1 to 4); null
    // before init() or for another code.
    static platform::media::Sound* soundOf(int32_t type, bool effect = false);

    // Put back by `resetGame()`: the state at start-up: switches off, no sounds made, no track.
    static const RunState::Entry runState;
};

}  // namespace game::managers
