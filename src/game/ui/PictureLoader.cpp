#include "game/ui/PictureLoader.h"

#include "platform/MainLoop.h"

namespace game::ui {

void PictureLoader::load(const std::string& name, bool, int) {
    platform::Ref<PictureLoader> self(this);
    platform::MainLoop::current().post(
        [self, name] { self->dispatchEventWith(LOADFAULT, false, name); });
}

}  // namespace game::ui
