#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::gameScene::novice {

// The tutorial's words, from the texts table: the message of each of its 21 steps and of the
// three checkpoints a later login resumes at.
class NoviceLang {
public:
    static constexpr int32_t STEPS = 21;

    NoviceLang() = delete;

    // Entry n - 1 is the message of step n (steps 10 and 11 say the same).
    static std::vector<std::string> Langs();
    // The message shown when the tutorial resumes at tutorial value 3, 5 or 6; empty for others.
    static std::string resumeText(int32_t guide);
};

}  // namespace game::gameScene::novice
