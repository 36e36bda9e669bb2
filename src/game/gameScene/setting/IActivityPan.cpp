/*
 * Keeps one program-wide pointer to the installed popup, with a fallback that only writes a trace
 * line.
 */
#include "game/gameScene/setting/IActivityPan.h"

#include "platform/Trace.h"

namespace game::gameScene::setting {
namespace {

class TracedActivityPan : public IActivityPan {
public:
    void openWindow() override { platform::trace("activity list: not built yet"); }
};

IActivityPan*& installed() {
    static IActivityPan* popup = nullptr;
    return popup;
}

}  // namespace

IActivityPan& IActivityPan::gi() {
    static TracedActivityPan standIn;
    return installed() ? *installed() : standIn;
}

void IActivityPan::install(IActivityPan* popup) {
    installed() = popup;
}

}  // namespace game::gameScene::setting
