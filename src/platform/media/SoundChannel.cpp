/*
 * Follows one playing on a mixer channel from start to end. The constructor claims the channel at
 * the audio device; stop, the destructor or a call of ended from the device gives it up, and a
 * negative mChannel marks a playing that is over. The position comes from the main loop's clock,
 * not from the mixer.
 */
#include "platform/media/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/MainLoop.h"
#include "platform/media/AudioDevice.h"

namespace platform::media {

SoundChannel::SoundChannel(int channel, Mix_Chunk* chunk, std::vector<uint8_t> tail,
                           double startTime, int32_t loops, double length, Ref<Object> source,
                           Mix_Chunk* whole)
    : mChannel(channel),
      mChunk(chunk),
      mTail(std::move(tail)),
      mStartTime(startTime),
      mStartedAt(MainLoop::current().now()),
      mTransform(make<SoundTransform>()),
      mLoops(std::max(0, loops)),
      mLength(length),
      mSource(std::move(source)),
      mWhole(whole) {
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
    // A non-empty tail marks a chunk made for this playing alone. It is freed before its samples,
    // because the mixer may read them until freeing the chunk halts the channel.
    if (!mTail.empty() && mChunk) Mix_FreeChunk(mChunk);
    mChunk = nullptr;
    mTail.clear();
}

double SoundChannel::position() const {
    if (mChannel < 0) return mStoppedPosition;
    double position = mStartTime + (MainLoop::current().now() - mStartedAt);
    // The passes after the first start at 0.
    if (mLoops > 0 && mLength > 0 && position >= mLength) {
        // With a length of 10000 and a start at 3000, 9000 ms later the sum is 12000, which gives
        // 2000 in the second pass.
        position = std::fmod(position - mLength, mLength);
    }
    return position;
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
    // Pan only lowers the opposite side: 0.5 gives left 128 and right 255.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(mChannel, left, right);
}

void SoundChannel::stop() {
    if (mChannel < 0) return;
    // Taken while mChannel is still valid, since position returns the stored value afterwards.
    mStoppedPosition = position();
    AudioDevice::release(mChannel, this);
    Mix_HaltChannel(mChannel);
    mChannel = -1;
    freeChunk();
}

void SoundChannel::ended(bool complete) {
    if (mChannel < 0) return;
    // A first pass from a later start is over: the remaining passes play the whole sound.
    if (complete && !mTail.empty() && mLoops > 0 && mWhole) {
        // The mixer counts repeats after a first pass, so with mLoops at 2 it gets 1 and plays the
        // whole sound twice.
        int channel = Mix_PlayChannel(-1, mWhole, mLoops - 1);
        if (channel >= 0) {
            // Comes before the new chunk is set, as it clears mChunk; the tail it empties also
            // keeps the next call of ended from starting these passes again.
            freeChunk();
            mChunk = mWhole;
            mChannel = channel;
            AudioDevice::claim(channel, this);
            setSoundTransform(mTransform.get());
            return;
        }
    }
    mStoppedPosition = position();
    mChannel = -1;
    freeChunk();
    if (complete) dispatchEventType(SOUND_COMPLETE);
}

}  // namespace platform::media
