#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

namespace tools::artgen {

// Placeholder music and effects as 16-bit mono WAV at 22050 Hz. A sound of a second or more is
// music: a phrase of its tone, the fifth and the octave that starts and ends silent so that it
// loops without a click. A shorter one is an effect: one enveloped tone sliding down, with a
// noise burst under the lowest tones (hits).
class SoundSynth {
public:
    static constexpr int kRate = 22050;

    static std::vector<int16_t> samples(const Manifest::Sound& sound);
    static std::vector<uint8_t> wav(const std::vector<int16_t>& samples);
    static void write(const Manifest::Sound& sound, const std::string& path);
};

}  // namespace tools::artgen
