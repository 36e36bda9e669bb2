#pragma once

#include <cstdint>

namespace platform::media {

class SoundChannel;

// The mixer the sounds play through, opened on first use. Without an audio device it opens
// the null device, which plays silently in real time, so sounds behave the same everywhere.
class AudioDevice {
public:
    AudioDevice() = delete;
    // False only when not even the null device opens.
    static bool open();
    static bool isNullDevice();
    // Bytes of one second of mixed sound (0 when closed).
    static double bytesPerMillisecond();
    // The channel that now plays on a mixer channel; the previous owner ends.
    static void claim(int channel, SoundChannel* owner);
    static void release(int channel, SoundChannel* owner);
    static int playingCount();
};

}  // namespace platform::media
