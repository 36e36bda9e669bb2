#pragma once

#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

struct Mix_Chunk;

namespace platform::media {

// One playing of a sound. Dispatches "soundComplete" on a later turn of the main loop when the
// sound has played to its end (not after stop()). A looping playing that started later than 0
// plays its first pass from there and every further pass from the start; its position stays
// inside the sound.
class SoundChannel : public events::EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    // Made by Sound::play. `tail` holds the samples of a chunk made for a later start (the
    // channel owns both), else it is empty and the sound owns `chunk`. `loops` further passes
    // of `length` milliseconds follow the first; `source` gives their samples.
    SoundChannel(int channel, Mix_Chunk* chunk, std::vector<uint8_t> tail, double startTime,
                 int32_t loops = 0, double length = 0, Ref<Object> source = nullptr,
                 Mix_Chunk* whole = nullptr);
    ~SoundChannel() override;
    PLATFORM_CLASS_NAME("platform.media::SoundChannel")

    // Milliseconds into the sound.
    double position() const;
    Ref<SoundTransform> soundTransform() const;
    void setSoundTransform(SoundTransform* transform);
    void stop();
    bool playing() const { return mChannel >= 0; }

    // Called by the audio device when the mixer channel went quiet or was taken over.
    void ended(bool complete);

private:
    void freeChunk();

    int mChannel;
    Mix_Chunk* mChunk;
    std::vector<uint8_t> mTail;
    double mStartTime;
    double mStartedAt;
    double mStoppedPosition = 0;
    Ref<SoundTransform> mTransform;
    int32_t mLoops;
    double mLength;
    // Keeps the sound, and so `mWhole`, alive while further passes are to come.
    Ref<Object> mSource;
    Mix_Chunk* mWhole;
};

}  // namespace platform::media
