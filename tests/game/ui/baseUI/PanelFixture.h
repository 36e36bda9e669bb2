#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "game/Wiring.h"
#include "game/managers/BaseManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AppTimer.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/PopUpFixture.h"

namespace game_test {

// The popup fixture built through the game's wiring, with the icon, background and button
// pictures served by name (each name its own texture, so a test can tell which one a widget
// shows), worded texts for the player's popups and the settings screens, and a line-up table
// (2 places from level 1, 4 from level 10).
class PanelFixture : public PopUpFixture {
protected:
    using Json = platform::Json;
    using Texture = engine::textures::Texture;

    void SetUp() override {
        PopUpFixture::SetUp();
        game::Wiring::connect();
        using game::ui::WidgetAssets;
        const auto serve = [this](const std::string& name) { return named(name); };
        WidgetAssets::iconUI = serve;
        WidgetAssets::bgUI = serve;
        WidgetAssets::buttonUI = serve;
        WidgetAssets::scale9BgUI = [this](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                named(name).get(), platform::geom::Rectangle(20, 20, 8, 8));
        };
        WidgetAssets::actionSound = [](int32_t) {};
        auto& config = game::tools::Config::gi();
        config.baseConfig =
            Json::parse(R"({"addCardLv": [{"lv": 1, "num": 2}, {"lv": 10, "num": 4}]})");
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "关闭", "open": "开启", "shetting": "设置", "helptitle": "帮助",
                       "back": "返回", "clickfrom": "前往"},
            "UI": {"userDetail": "玩家详情", "abouttitle": "关于游戏", "activityann": "活动公告"},
            "setting": ["音乐", "音效", "活动", "公告", "帮助", "关于", "客服", "用户中心", "关于我们"],
            "sentence": {"contemupgrede": "恭喜升到", "canmembernum": "上阵人数",
                         "energymax": "体力上限", "willmax": "精力上限", "rewardupgrade": "升级奖励",
                         "usertname": "昵称", "userteam": "阵容", "usermoney": "银币",
                         "usercoin": "金币", "userstrength": "体力", "strenlang": "体力恢复",
                         "userbattle": "精力", "batlang": "精力恢复"}})");
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        named_.clear();
        PopUpFixture::TearDown();
    }

    // The texture served for a picture name (48 x 48 unless `sizes` says otherwise, made on
    // first use).
    platform::Ref<Texture> named(const std::string& name) {
        auto& slot = named_[name];
        if (!slot) {
            const auto size = sizes.count(name) ? sizes.at(name) : std::pair<int, int>{48, 48};
            slot =
                Texture::fromColor(size.first, size.second, 0xFF000000u + uint32_t(named_.size()));
        }
        return slot;
    }
    std::map<std::string, std::pair<int, int>> sizes;
    // The name under which a texture was served, or "".
    std::string nameOf(const Texture* texture) const {
        for (const auto& [name, t] : named_)
            if (t.get() == texture) return name;
        return "";
    }

private:
    std::map<std::string, platform::Ref<Texture>> named_;
};

}  // namespace game_test
