#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/gameScene/letter/LetterItem.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/managers/ItemManager.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/Config.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"
#include "support/ScriptedServer.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game_test {

// The received-rewards window's double: what it was asked to show.
class MailRewardList : public game::tools::IReceiveAwardPopUp {
public:
    void openWindow(const std::vector<platform::Value>& items, const std::string& name,
                    const std::string& info) override {
        // Only the number of items is kept, one entry per opening, and the entry at the same
        // position in names holds name and info joined by "|".
        shown.push_back(items.size());
        names.push_back(name + "|" + info);
    }
    void addPopUp() override {}
    std::vector<size_t> shown;
    std::vector<std::string> names;
};

// The popup fixture with the mail's texts, items 1001 to 1012 in the item table, a scripted
// server and the rewards window's double: rows and the scene are made by the tests.
class MailFixture : public PopUpFixture {
protected:
    using Json = platform::Json;
    using LetterItem = game::gameScene::letter::LetterItem;
    using TransferLetterScene = game::gameScene::letter::TransferLetterScene;

    // The order matters: the base fixture goes first, and Lang and ItemManager are reset only
    // after the config they relate to is in place, so no instance from an earlier test goes on
    // with other data.
    void SetUp() override {
        PopUpFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "system": "System", "battlevs": "Battles",
                       "levelmessage": "Messages", "actreceive": "Collect"}})");
        game::tools::Lang::resetInstance();
        Json items = Json::object();
        for (int id = 1001; id <= 1012; ++id)
            items[std::to_string(id)] =
                Json{{"id", id}, {"itemId", id}, {"name", "I" + std::to_string(id)}, {"type", 1}};
        config.items = items;
        game::managers::ItemManager::resetInstance();
        // Makes one 80 by 80 picture per name on first use and gives the same one back afterwards;
        // art holds the reference.
        auto plain = [this](const std::string& name) {
            auto& picture = art[name];
            if (!picture) picture = engine::textures::Texture::fromColor(80, 80);
            return picture;
        };
        game::ui::WidgetAssets::iconUI = plain;
        game::ui::WidgetAssets::bgUI = plain;
        // The inner rectangle starts at 20 and is 40 wide, which leaves a border of 20 on each
        // side of the 80 wide picture.
        game::ui::WidgetAssets::scale9BgUI = [plain](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                plain(name).get(), platform::geom::Rectangle(20, 20, 40, 40));
        };
        game::tools::IReceiveAwardPopUp::gi = [this] { return &rewardList; };
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
    }
    // The scene goes first, while the pictures in art and the base fixture's display still exist.
    // It is null in tests that only make rows.
    void TearDown() override {
        if (scene) scene->removeFromParent(true);
        scene = nullptr;
        art.clear();
        PopUpFixture::TearDown();
    }

    static std::string ok(const Json& data = Json::object()) {
        return Json{{"errno", 0}, {"data", data}}.dump();
    }
    static std::string refused() { return Json{{"errno", -1}, {"error", "no"}}.dump(); }
    // An empty text stands for the default, so notice(7, 0, 0) reads "notice 7".
    static Json notice(int id, const Json& type, const Json& isRead, const std::string& text = "") {
        return Json{{"id", id},
                    {"content", text.empty() ? "notice " + std::to_string(id) : text},
                    {"type", type},
                    {"is_read", isRead}};
    }
    static Json item(int id, int num) { return Json{{"type", "item"}, {"id", id}, {"num", num}}; }
    // An item the manager does not have counts as 0.
    static int32_t held(int id) {
        auto vo = game::managers::ItemManager::gi().getAItemVo(id);
        return vo ? vo->num : 0;
    }

    // Once no request is pending, the posted work is run and then one frame, so what the replies
    // set off is done before the test looks.
    void settle() {
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }));
        loop().runPosted();
        loop().runFrames(1);
    }
    // Takes the part after the last slash, so "/a/b" looks for "m=b" in the query. Without a
    // slash, rfind gives npos, npos + 1 wraps to 0 and the whole route is used.
    size_t requestsTo(const std::string& route) {
        const std::string method = route.substr(route.rfind('/') + 1);
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method) != std::string::npos) ++n;
        return n;
    }
    // Later requests overwrite earlier ones, so the newest body wins; it is empty if none matched.
    std::string lastBody(const std::string& route) {
        const std::string method = route.substr(route.rfind('/') + 1);
        std::string body;
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method) != std::string::npos) body = r.body;
        return body;
    }
    // Shows the scene; its first tab's list comes with the reply given.
    void open(const Json& list = Json::array()) {
        server.reply(ok(Json{{"list", list}}));
        scene = platform::make<TransferLetterScene>();
        // Added before initialize, so the first SCENEREADY is counted too.
        scene->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
        root()->addChildAt(scene.get(), 0);
        scene->initialize();
        settle();
    }
    void tab(int i) {
        tap(scene->laber()->btns()[static_cast<size_t>(i)].get());
        settle();
    }

    platform::TraceCapture traceLog;
    testing_support::ScriptedServer server;
    MailRewardList rewardList;
    platform::Ref<TransferLetterScene> scene;
    int ready = 0;
    std::map<std::string, platform::Ref<engine::textures::Texture>> art;
};

}  // namespace game_test
