#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "game/tools/ServerDay.h"
#include "game/tools/ServerDayWatch.h"

namespace game::gameScene::activity {

// The base of every page of the activity hub. The hub calls a page only through these hooks:
// `sendURL` each time the page becomes the current one, `setChapeterIdx` on chapter pages, and
// the hub's own switching in and out. `refresh` is true while the page may send its data
// request; a page clears it while a request is out.
//
// A page whose data follows the server's clock notes the day or period its data belongs to in
// `dataDay`; the hub tells the page when it shows it (`setShown`), and the page's `askAgain`
// runs on a showing once that note has turned, and while the page shows once the server's day
// turns or the period ends (`tools::ServerDayWatch`).
class Activity : public engine::display::Sprite {
public:
    // `title` is not shown; with `bg` a black line one stage width wide makes the page at least
    // one page wide. A page is clipped to the hub's view of it (a stage width by
    // `ActivityUI::PAGEH`).
    explicit Activity(const std::string& title = "", bool bg = false);
    PLATFORM_CLASS_NAME("game.gameScene.activity::Activity")

    virtual void sendURL() {}
    // A chapter page learns its chapter number (position - the number of default pages).
    virtual void setChapeterIdx(int32_t) {}
    // The hub is shown again (current: this page is the one shown) or left.
    virtual void hubSwitchIn(bool /*current*/) {}
    virtual void hubSwitchOut() {}
    // The hub is asked for again, some frames before it shows: what a page let go as the hub
    // was left comes back now, not as the page shows.
    virtual void hubOpening() {}

    // The hub shows the page (its current page, on screen) or no longer shows it.
    void setShown(bool shown);
    void dispose() override;
    bool shown() const { return _shown; }
    const tools::ServerDay& dataDay() const { return _dataDay; }

    // The stage width, 640 before the stage is measured.
    static double stageWidth();
    // The worded name of a default activity by its icon id ("eat", "clogin1", ...); empty for
    // another id.
    static std::string activityName(const std::string& iconId);

    int32_t index = 0;
    bool refresh = true;

protected:
    // Sends the page's data request again (guarded against one out); nothing by default.
    virtual void askAgain() {}

    tools::ServerDay _dataDay;

private:
    bool _shown = false;
    platform::Ref<tools::ServerDayWatch> _watch;
};

}  // namespace game::gameScene::activity
