#pragma once

#include <cstdint>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

struct Mix_Chunk;

namespace platform::utils {
class ByteArray;
}

namespace platform::media {

// A sound decoded from compressed data (any format the mixer knows: MP3, Ogg Vorbis, WAV...).
// Data the mixer cannot decode gives a silent sound of length 0.
class Sound : public events::EventDispatcher {
public:
    Sound() = default;
    ~Sound() override;
    PLATFORM_CLASS_NAME("platform.media::Sound")

    void loadCompressedDataFromByteArray(utils::ByteArray* bytes, uint32_t bytesLength);
    // Milliseconds.
    double length() const;
    bool isBuffering() const { return false; }
    // A new channel, or null when the sound is empty or every mixer channel is busy.
    Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                           SoundTransform* transform = nullptr);
    void close();

private:
    Mix_Chunk* mChunk = nullptr;
};

}  // namespace platform::media
