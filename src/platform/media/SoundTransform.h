#pragma once

#include "platform/Object.h"

namespace platform::media {

// Volume (0 silent to 1 full) and pan (-1 left to 1 right) of a playing sound.
class SoundTransform : public Object {
public:
    explicit SoundTransform(double volume = 1, double panning = 0)
        : mVolume(volume), mPan(panning) {}
    PLATFORM_CLASS_NAME("platform.media::SoundTransform")

    double volume() const { return mVolume; }
    void setVolume(double v) { mVolume = v; }
    double pan() const { return mPan; }
    void setPan(double v) { mPan = v; }

private:
    double mVolume;
    double mPan;
};

}  // namespace platform::media
