#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsItem.h"
#include "platform/MainLoop.h"
#include "toolkit/controls/List.h"

namespace game_test {

// The row of the shared item list (the shop's or the bag's) that shows the item, scrolled into
// view as a finger scrolls it and its frames run; null when the list shows no such item.
inline game::gameScene::store::StorePropsItem* shownStoreRow(engine::core::Engine* engine,
                                                             int32_t itemId) {
    auto* list = game::gameScene::store::StoreList::gi();
    for (size_t i = 0; i < list->listData().size(); ++i) {
        auto* row = list->row(i);
        if (!row->itemVO() || row->itemVO()->itemId != itemId) continue;
        list->cardList()->setVerticalScrollPosition(
            std::min(row->index * 210.0, list->cardList()->maxVerticalScrollPosition()));
        list->cardList()->validate();
        engine->start();
        platform::MainLoop::current().runFrames(2);
        engine->stop(true);
        return row;
    }
    return nullptr;
}

}  // namespace game_test
