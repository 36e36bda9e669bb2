/*
 * Turns a sound's length and tone into samples, puts a 44-byte WAV header before them and saves
 * the bytes. The write method chains the other two, and nothing is kept between calls. The noise
 * seed is fixed, so the same sound gives the same bytes.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace tools::artgen {

std::vector<int16_t> SoundSynth::samples(const Manifest::Sound& sound) {
    const int n = std::max(1, int(sound.seconds * kRate));
    std::vector<int16_t> out(size_t(n), 0);
    const double twoPi = 2 * std::numbers::pi;
    uint32_t noise = 0x12345678;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double v;
        if (sound.seconds >= 1) {
            static constexpr double kSteps[] = {1.0, 1.5, 2.0, 1.5};
            double note = 0.5;
            // At 1.7 s the step is 3, the fifth again; at 2.0 s step 4 wraps to the base tone.
            int step = int(t / note);
            double f = sound.tone * kSteps[step % 4];
            double local = std::fmod(t, note) / note;
            double env = std::min(1.0, local * 20) * (1 - local * 0.6);
            // Summing the phase, not computing it from t, keeps the wave unbroken when f changes.
            phase += twoPi * f / kRate;
            v = 0.3 * env * (std::sin(phase) + 0.3 * std::sin(2 * phase));
        } else {
            double local = t / sound.seconds;
            // The pitch falls towards 60% of the tone: 400 Hz ends near 240.
            double f = sound.tone * (1.0 - 0.4 * local);
            phase += twoPi * f / kRate;
            double env = std::min(1.0, local * 50) * std::pow(1 - local, 2);
            v = 0.5 * env * std::sin(phase);
            if (sound.tone < 200) {
                noise = noise * 1664525u + 1013904223u;
                // The upper 16 bits, 0 to 65535, map to -1 up to just under 1.
                v += 0.35 * env * (int32_t(noise >> 16) / 32768.0 - 1);
            }
        }
        // Fade both ends so that a loop or a cut never clicks.
        double edge = std::min({1.0, i / 200.0, (n - 1 - i) / 200.0});
        out[size_t(i)] = int16_t(std::clamp(v * edge, -1.0, 1.0) * 32767);
    }
    return out;
}

std::vector<uint8_t> SoundSynth::wav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        // Low byte first, as WAV needs, whatever the host's byte order.
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(s[k]));
    };
    uint32_t data = uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size excludes its own tag and length: 44 - 8 = 36.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (int16_t s : samples) u16(uint16_t(s));
    return out;
}

void SoundSynth::write(const Manifest::Sound& sound, const std::string& path) {
    std::vector<uint8_t> bytes = wav(samples(sound));
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream false, so it throws here too.
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools::artgen
