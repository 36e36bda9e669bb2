/*
 * Frees the display objects held by a list's records, then empties the records and disposes the
 * list.
 */
#include "toolkit/controls/disposeList.h"

#include "engine/display/DisplayObject.h"
#include "platform/ownProperty.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace toolkit::controls {

void disposeList(data::ListCollection* data, List* list) {
    if (data) {
        const int32_t count = data->length();
        for (int32_t i = 0; i < count; ++i) {
            const platform::Value item = data->getItemAt(i);
            for (const char* key : {"icon", "content", "iconField"}) {
                // The first key found ends the search even when its value is no display object, so
                // later keys are not tried for that item.
                if (!platform::hasOwnProperty(item, key)) continue;
                const platform::Value value = platform::ownProperty(item, key);
                if (auto* object = value.as<engine::display::DisplayObject>()) {
                    object->removeFromParent(true);
                }
                break;
            }
        }
        // Emptied only after the loop, because `count` is read once and the indexes must stay
        // valid.
        data->removeAll();
    }
    if (list) {
        list->clearChild();
        list->dispose();
    }
}

}  // namespace toolkit::controls
