#pragma once

#include <cstdint>

#include "game/gameScene/main/MainRoleUI.h"

namespace game::gameScene::main {

// The line-up strip as the home scene shows it: filled at construction from the current
// line-up and level. A tap on an open slot opens the card detail scene at that position; a tap
// on the locked slot flies the level that opens the next position.
class MainRolePan : public MainRoleUI {
public:
    MainRolePan();
    PLATFORM_CLASS_NAME("game.gameScene.main::MainRolePan")

    void addMainRole();
    void onListItemClick(int32_t index) override;
};

}  // namespace game::gameScene::main
