/*
 * Opens the SDL mixer once for the process and keeps a table of which SoundChannel plays on which
 * of its 32 mixer channels. A playing enters the table through claim and leaves it through
 * release, through another's claim of the same slot, or through poll, a timer that looks for mixer
 * channels gone quiet. The table holds plain pointers, so a SoundChannel must release its slot
 * before it is destroyed.
 */
#include "platform/media/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <memory>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {
namespace {

constexpr int kChannels = 32;

struct State {
    bool tried = false;
    bool open = false;
    bool null = false;
    double bytesPerMs = 0;
    std::vector<SoundChannel*> owners = std::vector<SoundChannel*>(kChannels, nullptr);
    uint32_t timer = 0;
};

State& audioDeviceState() {
    static State* s = new State;
    return *s;
}

// ALSA reports every device it probes and fails to open on stderr, eight lines on a machine
// without a sound card; whether sound opened is said once, below.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undone so that a second try starts the subsystem afresh and reads the driver hint set in
        // between.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Channels that went quiet end on the main loop: the mixer's own callback runs on its thread.
void poll() {
    State& s = audioDeviceState();
    for (int i = 0; i < kChannels; ++i) {
        SoundChannel* owner = s.owners[i];
        if (owner && !Mix_Playing(i)) {
            // The slot is emptied first because ended may start further passes and claim this same
            // slot; the reference keeps the owner alive while it runs.
            s.owners[i] = nullptr;
            Ref<SoundChannel> keep(owner);
            owner->ended(true);
        }
    }
    if (AudioDevice::playingCount() == 0) {
        MainLoop::current().cancel(std::exchange(s.timer, 0));
    }
}

}  // namespace

bool AudioDevice::open() {
    State& s = audioDeviceState();
    if (s.tried) return s.open;
    s.tried = true;
    snd_lib_error_set_handler(&quietAlsa);
    s.open = tryOpen();
    if (!s.open) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        s.open = tryOpen();
        s.null = s.open;
        reportLine(s.open ? "sound is off: no sound device opened"
                          : "sound is off: no sound device opened, and no silent one either");
    }
    if (s.open) {
        Mix_AllocateChannels(kChannels);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // For 44100 Hz, two channels and 16 bits this is 44100 * 2 * 2 / 1000 = 176.4.
        s.bytesPerMs = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8) / 1000.0;
    }
    return s.open;
}

bool AudioDevice::isNullDevice() {
    open();
    return audioDeviceState().null;
}

double AudioDevice::bytesPerMillisecond() {
    return open() ? audioDeviceState().bytesPerMs : 0;
}

void AudioDevice::claim(int channel, SoundChannel* owner) {
    State& s = audioDeviceState();
    if (channel < 0 || channel >= kChannels) return;
    if (SoundChannel* previous = s.owners[channel]; previous && previous != owner) {
        s.owners[channel] = nullptr;
        Ref<SoundChannel> keep(previous);
        previous->ended(false);
    }
    s.owners[channel] = owner;
    MainLoop& loop = MainLoop::current();
    // A loop that was reset has dropped the old timer, so a nonzero id alone does not prove that
    // poll still runs.
    if (s.timer == 0 || !loop.isScheduled(s.timer)) s.timer = loop.schedule(16, 16, poll);
}

void AudioDevice::release(int channel, SoundChannel* owner) {
    State& s = audioDeviceState();
    if (channel >= 0 && channel < kChannels && s.owners[channel] == owner)
        s.owners[channel] = nullptr;
}

// Counts claimed slots, so a channel gone quiet still counts until poll has seen it.
int AudioDevice::playingCount() {
    int n = 0;
    for (SoundChannel* o : audioDeviceState().owners) n += o != nullptr;
    return n;
}

}  // namespace platform::media
