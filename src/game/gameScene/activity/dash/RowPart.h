#pragma once

namespace game::gameScene::activity::dash {

// The part `part` of a panel's row, none where there is no such row.
template <class Row, class Part, class Shown>
auto* rowPart(Shown* row, Part Row::*part) {
    auto* item = static_cast<Row*>(row);
    return item ? (item->*part).get() : nullptr;
}

}  // namespace game::gameScene::activity::dash
