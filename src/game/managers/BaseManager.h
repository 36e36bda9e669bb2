#pragma once

#include <cstdint>

#include "engine/display/QuadBatch.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace toolkit::controls {
class List;
}
namespace toolkit::data {
class ListCollection;
}

namespace game::managers {

// Shared game rules: the line-up places the player's level opens ("addCardLv" of the
// "baseConfig" table), the recruit list, the background strip made of one texture slice, and
// taking a list's data apart when a panel closes.
class BaseManager : public platform::Object {
public:
    // The rarity letters in the sorts' numbering ("A" 1 ... "D" 4).
    static constexpr int32_t RARITY_A = 1;
    static constexpr int32_t RARITY_B = 2;
    static constexpr int32_t RARITY_C = 3;
    static constexpr int32_t RARITY_D = 4;

    static BaseManager& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::BaseManager")

    // Places open at the player's level; without total, minus the cards in the line-up.
    int32_t getShowAddCard(bool total = false) const;
    // The level that opens the next place; 0 when none does.
    int32_t getNextCardLevel() const;
    // The places open at the player's level, tracing each row it walks.
    int32_t getCurrLvCardNum() const;
    platform::Json getRecruitConfig() const;
    // count slices (x 1, y 0, step wide, height high) of texture side by side in one batch.
    platform::Ref<engine::display::QuadBatch> getBgImage(engine::textures::Texture* texture,
                                                         int32_t count, int32_t step,
                                                         int32_t height) const;
    // Removes and disposes each item's "icon", "content" or "iconField" (the first property of
    // these the item has), then empties data; then clears the list's children at once and
    // disposes the list. Either may be null.
    void disposeList(toolkit::data::ListCollection* data, toolkit::controls::List* list) const;

private:
    BaseManager() = default;
    // The player state's level.
    int32_t playerLevel() const;
};

}  // namespace game::managers
