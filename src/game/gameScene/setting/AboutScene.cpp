#include "game/gameScene/setting/AboutScene.h"

#include "game/tools/Lang.h"

namespace game::gameScene::setting {

std::string AboutScene::tabTitle() const {
    return tools::Lang::gi().getUI("abouttitle");
}

platform::Json AboutScene::panelData() const {
    return platform::Json::array({platform::Json{
        {"title", "客服中心"},
        {"content", "遇到问题或有建议时，请在游戏内的邮件中留言，客服会在一个工作日内回复。"},
        {"icon", "u_star"}}});
}

platform::Ref<engine::display::Sprite> AboutScene::makePanel(const platform::Json& data) const {
    // The body starts right under the title (a 40-high title field).
    return framedPanel(data, PanelStyle{true, 25, 90, 25, 40});
}

}  // namespace game::gameScene::setting
