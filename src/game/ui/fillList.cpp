#include "game/ui/fillList.h"

#include "platform/Array.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::ui {

void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              platform::Value rows) {
    if (!held) {
        held = platform::make<toolkit::data::ListCollection>(std::move(rows));
        list.setDataProvider(held.get());
        return;
    }
    list.setDataProvider(held.get());
    // An empty container first: the collection ignores the container it holds.
    held->setData(nullptr);
    held->setData(std::move(rows));
    const int32_t length = held->length();
    for (int32_t i = 0; i < length; ++i) held->updateItemAt(i);
}

void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              const std::vector<platform::Value>& rows) {
    fillList(list, held, platform::Value(platform::make<platform::Array>(rows)));
}

}  // namespace game::ui
