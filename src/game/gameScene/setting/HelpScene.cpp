/*
 * Supplies the tab text, panel data and panel style from which InfoScene builds the help screen.
 */
#include "game/gameScene/setting/HelpScene.h"

#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"

namespace game::gameScene::setting {

std::string HelpScene::tabTitle() const {
    return tools::Lang::gi().getBtn("helptitle");
}

platform::Json HelpScene::panelData() const {
    const auto* help = tools::Record::member(tools::Config::gi().baseConfig, "help");
    // A missing \"help\", or one that is no list, gives an empty list: the screen opens without
    // panels.
    return help && help->is_array() ? *help : platform::Json::array();
}

platform::Ref<engine::display::Sprite> HelpScene::makePanel(const platform::Json& data) const {
    return framedPanel(data, PanelStyle{false, 30, 70, 26, 40});
}

}  // namespace game::gameScene::setting
