/*
 * Decodes compressed sound data into one mixer chunk and starts playings of it. Loading replaces
 * the previous chunk, and a successful play hands a new SoundChannel the mixer channel it got,
 * together with a reference that keeps this sound alive.
 */
#include "platform/media/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/media/AudioDevice.h"
#include "platform/utils/ByteArray.h"

namespace platform::media {

Sound::~Sound() {
    close();
}

void Sound::loadCompressedDataFromByteArray(utils::ByteArray* bytes, uint32_t bytesLength) {
    close();
    if (!bytes || !AudioDevice::open()) return;
    uint32_t start = bytes->position();
    uint32_t length = std::min(bytesLength, bytes->bytesAvailable());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data() + start, static_cast<int>(length));
    if (rw) mChunk = Mix_LoadWAV_RW(rw, 1);
    // The position moves past the data even when decoding failed, but stays put when no device
    // opened.
    bytes->setPosition(start + length);
}

double Sound::length() const {
    double perMs = AudioDevice::bytesPerMillisecond();
    return mChunk && perMs > 0 ? mChunk->alen / perMs : 0;
}

Ref<SoundChannel> Sound::play(double startTime, int32_t loops, SoundTransform* transform) {
    if (!mChunk) return nullptr;
    Mix_Chunk* chunk = mChunk;
    std::vector<uint8_t> tail;
    // At 176.4 bytes per millisecond a start of 2.5 gives 441, rounded down to 440; a cut inside a
    // frame would shift the samples between left and right.
    if (startTime > 0) {
        // Whole sample frames: four bytes a frame in the mixer's 16-bit stereo.
        auto offset = static_cast<uint32_t>(startTime * AudioDevice::bytesPerMillisecond()) & ~3u;
        if (offset >= mChunk->alen) return nullptr;
        tail.assign(mChunk->abuf + offset, mChunk->abuf + mChunk->alen);
        // The chunk points into tail without copying it, so the two must live together; moving the
        // vector into the channel below keeps its buffer in place.
        chunk = Mix_QuickLoad_RAW(tail.data(), static_cast<Uint32>(tail.size()));
        if (!chunk) return nullptr;
    }
    // A later start plays its tail once; the channel plays the remaining passes whole.
    int channel = Mix_PlayChannel(-1, chunk, tail.empty() ? std::max(0, loops) : 0);
    if (channel < 0) {
        if (!tail.empty()) Mix_FreeChunk(chunk);
        return nullptr;
    }
    // Volume belongs to the mixer channel and would otherwise carry over from what played there
    // before.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_SetPanning(channel, 255, 255);
    auto result = make<SoundChannel>(channel, chunk, std::move(tail), std::max(0.0, startTime),
                                     loops, length(), Ref<Object>(this), mChunk);
    if (transform) result->setSoundTransform(transform);
    return result;
}

void Sound::close() {
    // Freeing a chunk halts the channels that play it.
    if (mChunk) Mix_FreeChunk(mChunk);
    mChunk = nullptr;
}

}  // namespace platform::media
