#pragma once

namespace game::gameScene {

// The main page's frame as the scenes and the scene controller change it: the backgrounds, the
// header, the side buttons and the footer. The main page installs itself with setCurrent; with
// no frame installed the calls go nowhere.
class IMainFrame {
public:
    virtual ~IMainFrame() = default;

    // (false, true): window background shown; (true, true): main background shown; (_, false):
    // neither.
    virtual void setMainBg(bool a, bool b) = 0;
    virtual void setHeaderVisible(bool value) = 0;
    virtual void setHeaderUIBg(int type) = 0;
    virtual void setSideButtonsVisible(bool value) = 0;
    virtual void setFooterVisible(bool value) = 0;
    // Whether the background asked for shows its picture (false while the window background's
    // picture is still on its way): a scene waits for it before it shows.
    virtual bool backgroundReady() const { return true; }
    // While a scene that covers the whole stage shows (the battle), neither background shows
    // and their pictures go; uncovered, the backgrounds last asked for show again, once their
    // pictures are back (see backgroundReady).
    virtual void setBackgroundsCovered(bool) {}

    static IMainFrame* current() { return sCurrent; }
    // The frame of a scene below the main page: the header on the given background and the
    // footer shown, the side buttons hidden.
    static void showSceneFrame(int headerBg) {
        if (!sCurrent) return;
        sCurrent->setHeaderVisible(true);
        sCurrent->setHeaderUIBg(headerBg);
        sCurrent->setSideButtonsVisible(false);
        sCurrent->setFooterVisible(true);
    }
    static void setCurrent(IMainFrame* frame) { sCurrent = frame; }

private:
    static inline IMainFrame* sCurrent = nullptr;
};

}  // namespace game::gameScene
