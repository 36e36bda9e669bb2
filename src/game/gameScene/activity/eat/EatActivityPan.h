#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/activity/Activity.h"
#include "game/net/OneRequest.h"
#include "platform/Value.h"

namespace engine::text {
class TextField;
}
namespace game::ui::button {
class GreenBigButton;
}

namespace game::gameScene::activity::eat {

// The meal energy page: lunch and dinner with their times and states as the server reports
// them, and an eat button while a meal can be eaten. The states are asked for each time the
// page becomes current, on a showing of the hub once a meal's window began or ended since they
// came, and while the page shows when that happens (they follow the server's clock); a refused
// meal asks again.
class EatActivityPan : public Activity {
public:
    EatActivityPan();
    ~EatActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.eat::EatActivityPan")

    void sendURL() override;
    void onResult(const platform::Value& result);
    // Shows the text of a meal code (0 to 3; another code changes nothing); 1 shows the button.
    void setShowStatus(int32_t status, engine::text::TextField* textF);
    void onEatClick();
    void onEatResult(const platform::Value& result);
    engine::display::Sprite* getTimeUI(int32_t type);

    ui::button::GreenBigButton* eatBtn() const { return _eatBtn.get(); }
    engine::text::TextField* statusText(size_t meal) const {
        return meal < _statusArr.size() ? _statusArr[meal] : nullptr;
    }
    const std::string& typeStr() const { return _typeStr; }

protected:
    void askAgain() override { sendURL(); }

private:
    void onFault();
    void onEatRefused();

    platform::Ref<ui::button::GreenBigButton> _eatBtn;
    std::vector<engine::text::TextField*> _statusArr;
    // The last code shown per meal (lunch, dinner); -1 before any.
    std::array<int32_t, 2> _codes{-1, -1};
    std::string _typeStr;
    // The meal's claim out.
    net::OneRequest _meal;
};

}  // namespace game::gameScene::activity::eat
