#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Picture files made in the tests themselves. Pixels are 0xAARRGGBB, row by row from the top.
std::string encodePng(int width, int height, const std::vector<uint32_t>& pixels);
// JPEG drops alpha and is lossy; quality 100 keeps flat colours within a few steps.
std::string encodeJpeg(int width, int height, const std::vector<uint32_t>& pixels);
// A WAV file of 16-bit stereo silence at 44100 Hz lasting `ms` milliseconds.
std::string encodeWav(int ms);

}  // namespace testing_support
