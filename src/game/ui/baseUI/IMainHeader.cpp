/*
 * Keeps a plain pointer to the current header, without owning it.
 */
#include "game/ui/baseUI/IMainHeader.h"
#include "game/RunState.h"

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

namespace {
// Clears the pointer and the flag together: with loadHeader left true, player blocks would still
// be taken as having a header to go to.
const RunState::Entry mainHeaderServiceRunState{RunState::Part::Services, [] {
                                                    IMainHeader::install(nullptr);
                                                    IMainHeader::loadHeader = false;
                                                }};
}  // namespace

}  // namespace game::ui::baseUI
