#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace toolkit::skins {

// Values (skins, icons, style bags) by control state, one table for the unselected and one for
// the selected case, with a default for each. A stored null counts as no value when one is
// chosen: a selected control falls back to the selected default, then the plain default, never
// to the unselected value of its state.
class StateWithToggleValueSelector : public platform::Object {
public:
    PLATFORM_CLASS_NAME("toolkit.skins::StateWithToggleValueSelector")

    // Stores the value (a null is stored as null, not removed).
    void setValueForState(platform::Ref<platform::Object> value, std::string_view state,
                          bool isSelected = false);
    // Removes the entry and returns what it held.
    platform::Ref<platform::Object> clearValueForState(std::string_view state,
                                                       bool isSelected = false);
    // The stored entry, without fallback.
    platform::Object* getValueForState(std::string_view state, bool isSelected = false) const;
    // The value to show for `target` in `state`: selected only when the target is a toggle that
    // is selected. `oldValue` is not used.
    platform::Object* updateValue(const platform::Object* target, std::string_view state,
                                  const platform::Object* oldValue = nullptr) const;

    platform::Ref<platform::Object> defaultValue;
    platform::Ref<platform::Object> defaultSelectedValue;

private:
    using Table = std::vector<std::pair<std::string, platform::Ref<platform::Object>>>;
    static Table::const_iterator find(const Table& table, std::string_view state);

    Table mStateToValue;
    Table mStateToSelectedValue;
};

}  // namespace toolkit::skins
