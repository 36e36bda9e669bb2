/*
 * Composes a stand-alone placeholder page in its constructor: background first, then title and
 * notice, so that the texts draw over the picture.
 */
#include "game/gameScene/activity/PlainActivityPan.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::activity {

PlainActivityPan::PlainActivityPan(int32_t type, const std::string& iconId, const std::string& name)
    : Activity("", true), _type(type) {
    // All chapters share one background, while other types build the name from their id: "dash"
    // gives "act_dash_bg".
    const std::string bgName =
        type == managers::ActivityManager::RCHAPTER ? "act_chapter_bg" : "act_" + iconId + "_bg";
    auto texture = managers::ActivityManager::getActivityTexture(bgName, type);
    if (!texture) texture = ui::WidgetAssets::getBgUI("u_buttonline");
    // If the shared background is missing too, the page simply has its texts.
    if (texture) {
        auto bg = platform::make<engine::display::Image>(texture.get());
        bg->setBlendMode(engine::display::BlendMode::NONE);
        bg->setY(36);
        addChild(bg.get());
    }
    // A chapter with an empty name also takes this path, looking its text up by id.
    const std::string text = name.empty() ? activityName(iconId) : name;
    auto title = platform::make<engine::text::TextField>(int32_t(stageWidth()), 60, text,
                                                         Global::BASEFONT, 40, 0xFFFF00, true);
    title->setY(80);
    addChild(title.get());
    // A plain pointer, valid only while the title remains a child of the page.
    _nameTf = title.get();
    auto soon = platform::make<engine::text::TextField>(
        int32_t(stageWidth()), 40, tools::Lang::gi().getActivity("actpageholder"), Global::BASEFONT,
        26, 0xFFFFFF, true);
    soon->setY(150);
    addChild(soon.get());
}

}  // namespace game::gameScene::activity
