#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// `count` damaged copies of a valid text, the same for the same seed: each has one to four edits,
// a character replaced by one of the JSON syntax, a run of up to eight deleted, or a piece of up
// to fifteen characters of the text copied in.
inline std::vector<std::string> mutatedTexts(const std::string& valid, int count, uint32_t seed) {
    std::vector<std::string> texts;
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = "{}[]\",:0-9ae\\"[rng() % 13];
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                default: {
                    // Drawn one after the other, so every compiler makes the same texts.
                    const size_t length = rng() % 16;
                    const size_t from = rng() % text.size();
                    text.insert(at, text.substr(from, length));
                    break;
                }
            }
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace testing_support
