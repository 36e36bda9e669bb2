#pragma once

#include <functional>
#include <string>

namespace game::ui::baseUI {

// Stand-in until the alert manager's flying texts land: the footer and the side buttons show a
// sentence of the texts table as a flying text through `fly`. By default the text is traced;
// the game (and tests) install the real display with `setFlyer`.
class FrameAlert {
public:
    FrameAlert() = delete;
    // Shows the sentence of that key.
    static void fly(const std::string& sentenceKey);
    static void setFlyer(std::function<void(const std::string&)> flyer);
};

}  // namespace game::ui::baseUI
