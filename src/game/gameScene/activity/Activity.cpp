/*
 * Gives hub pages their shared behaviour: clipping to the visible area, a watch on the server's
 * day that runs only while the page is shown, and the names of the default activities. The hub
 * drives the watch through `setShown`, and disposal goes the same way.
 */
#include "game/gameScene/activity/Activity.h"

#include <cmath>

#include "engine/display/Quad.h"
#include "game/Global.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/tools/Lang.h"

namespace game::gameScene::activity {

Activity::Activity(const std::string&, bool bg) {
    // A page shows what the hub's page list shows: its backgrounds run on under the footer,
    // where no player sees them or reaches them.
    const platform::geom::Rectangle view(0, 0, stageWidth(), ActivityUI::PAGEH);
    // Set before the early return, so pages without a background line are clipped too.
    setClipRect(&view);
    if (!bg) return;
    auto line = platform::make<engine::display::Quad>(stageWidth(), 1, 0);
    addChild(line.get());
}

void Activity::setShown(bool shown) {
    // Repeated calls with the same value do nothing, so the hub can mark all its pages after any
    // change without restarting a running watch.
    if (shown == _shown) return;
    _shown = shown;
    if (!shown) {
        if (_watch) _watch->stop();
        return;
    }
    if (!_watch)
        _watch = platform::make<tools::ServerDayWatch>(
            _dataDay, platform::Function::weak(this, &Activity::askAgain));
    _watch->start();
}

void Activity::dispose() {
    // Stops the watch first, so it does not run on for a disposed page.
    setShown(false);
    Sprite::dispose();
}

double Activity::stageWidth() {
    return Global::stageWidth;
}

std::string Activity::activityName(const std::string& iconId) {
    const auto& lang = tools::Lang::gi();
    if (iconId == "eat") return lang.getActivity("act_eat");
    if (iconId == "stealsky") return lang.getActivity("act_stealsky");
    if (iconId == "clogin1") return lang.getActivity("act_clogin1");
    if (iconId == "clogin2") return lang.getActivity("act_clogin2");
    if (iconId == "dash") return lang.getActivity("act_dash");
    if (iconId == "forge") return lang.getActivity("act_forge");
    if (iconId == "lottery") return lang.getActivity("act_lottery");
    if (iconId == "gow") return lang.getActivity("act_gow");
    return std::string();
}

}  // namespace game::gameScene::activity
