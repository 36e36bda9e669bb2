#include "game/ui/baseUI/IMainHeader.h"

namespace game::ui::baseUI {
namespace {

IMainHeader*& installed() {
    static IMainHeader* header = nullptr;
    return header;
}

}  // namespace

IMainHeader* IMainHeader::gi() {
    return installed();
}

void IMainHeader::install(IMainHeader* header) {
    installed() = header;
}

}  // namespace game::ui::baseUI
