#include "game/ui/baseUI/IMainHeader.h"

namespace game::ui::baseUI {
namespace {

IMainHeader*& iMainHeaderInstalled() {
    static IMainHeader* header = nullptr;
    return header;
}

}  // namespace

IMainHeader* IMainHeader::gi() {
    return iMainHeaderInstalled();
}

void IMainHeader::install(IMainHeader* header) {
    iMainHeaderInstalled() = header;
}

}  // namespace game::ui::baseUI
