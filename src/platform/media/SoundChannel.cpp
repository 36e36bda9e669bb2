#include "platform/media/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/MainLoop.h"
#include "platform/media/AudioDevice.h"

namespace platform::media {

SoundChannel::SoundChannel(int channel, Mix_Chunk* chunk, std::vector<uint8_t> tail,
                           double startTime)
    : mChannel(channel),
      mChunk(chunk),
      mTail(std::move(tail)),
      mStartTime(startTime),
      mStartedAt(MainLoop::current().now()),
      mTransform(make<SoundTransform>()) {
    AudioDevice::claim(channel, this);
}

SoundChannel::~SoundChannel() {
    if (mChannel >= 0) {
        AudioDevice::release(mChannel, this);
        Mix_HaltChannel(mChannel);
    }
    freeChunk();
}

void SoundChannel::freeChunk() {
    if (!mTail.empty() && mChunk) Mix_FreeChunk(mChunk);
    mChunk = nullptr;
    mTail.clear();
}

double SoundChannel::position() const {
    if (mChannel < 0) return mStoppedPosition;
    return mStartTime + (MainLoop::current().now() - mStartedAt);
}

Ref<SoundTransform> SoundChannel::soundTransform() const {
    return make<SoundTransform>(mTransform->volume(), mTransform->pan());
}

void SoundChannel::setSoundTransform(SoundTransform* transform) {
    mTransform =
        make<SoundTransform>(transform ? transform->volume() : 1, transform ? transform->pan() : 0);
    if (mChannel < 0) return;
    double volume = std::clamp(mTransform->volume(), 0.0, 1.0);
    Mix_Volume(mChannel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    double pan = std::clamp(mTransform->pan(), -1.0, 1.0);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(mChannel, left, right);
}

void SoundChannel::stop() {
    if (mChannel < 0) return;
    mStoppedPosition = position();
    AudioDevice::release(mChannel, this);
    Mix_HaltChannel(mChannel);
    mChannel = -1;
    freeChunk();
}

void SoundChannel::ended(bool complete) {
    if (mChannel < 0) return;
    mStoppedPosition = position();
    mChannel = -1;
    freeChunk();
    if (complete) dispatchEventType(SOUND_COMPLETE);
}

}  // namespace platform::media
