/*
 * Picks a value, such as a skin, for a control's state, with separate tables for selected and
 * unselected toggles. Values are registered per state and selection, and updateValue looks up the
 * matching table before falling back on the defaults.
 */
#include "toolkit/skins/StateWithToggleValueSelector.h"

#include <algorithm>

#include "toolkit/core/IToggle.h"

namespace toolkit::skins {

using platform::Object;
using platform::Ref;

// A linear search by content; setValueForState replaces existing entries, so a state appears at
// most once per table.
StateWithToggleValueSelector::Table::const_iterator StateWithToggleValueSelector::find(
    const Table& table, std::string_view state) {
    return std::find_if(table.begin(), table.end(),
                        [state](const auto& entry) { return entry.first == state; });
}

void StateWithToggleValueSelector::setValueForState(Ref<Object> value, std::string_view state,
                                                    bool isSelected) {
    Table& table = isSelected ? mStateToSelectedValue : mStateToValue;
    const auto it = find(table, state);
    if (it != table.end()) {
        // The search returns a const iterator, so the entry is reached by index to be writable.
        table[static_cast<size_t>(it - table.begin())].second = std::move(value);
    } else {
        table.emplace_back(std::string(state), std::move(value));
    }
}

Ref<Object> StateWithToggleValueSelector::clearValueForState(std::string_view state,
                                                             bool isSelected) {
    Table& table = isSelected ? mStateToSelectedValue : mStateToValue;
    const auto it = find(table, state);
    if (it == table.end()) return nullptr;
    // The reference is copied out first because erasing destroys the entry.
    Ref<Object> value = it->second;
    table.erase(it);
    return value;
}

Object* StateWithToggleValueSelector::getValueForState(std::string_view state,
                                                       bool isSelected) const {
    const Table& table = isSelected ? mStateToSelectedValue : mStateToValue;
    const auto it = find(table, state);
    return it == table.end() ? nullptr : it->second.get();
}

// A selected toggle tries its state, then the selected default, then the general one; the
// unselected value for that state is not consulted. A null target or one that isn't a toggle
// counts as unselected. A stored null falls through like a missing entry.
Object* StateWithToggleValueSelector::updateValue(const Object* target, std::string_view state,
                                                  const Object*) const {
    const auto* toggle = dynamic_cast<const core::IToggle*>(target);
    if (toggle && toggle->isSelected()) {
        if (Object* value = getValueForState(state, true)) return value;
        if (defaultSelectedValue) return defaultSelectedValue.get();
        return defaultValue.get();
    }
    if (Object* value = getValueForState(state, false)) return value;
    return defaultValue.get();
}

}  // namespace toolkit::skins
