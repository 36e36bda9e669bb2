#pragma once

#include "engine/display/Sprite.h"
#include "platform/Value.h"

namespace app {

// The gallery's page of item widgets, made from the first card, equipment, skill and item of
// the loaded configuration: a card face with its picture by name, a card head and a fragment
// head, framed equipment, skill and card icons with their marks, a slot with a count, a reward
// icon, a property icon, a card row and a fragment row ready to recruit. Every tap event and
// every picture that arrives is written to the trace output.
class ItemGallery : public engine::display::Sprite {
public:
    ItemGallery();
    PLATFORM_CLASS_NAME("app::ItemGallery")

    // The first row of a configuration table (an object of rows keyed by id), or an empty object.
    static platform::Json firstRow(const platform::Json& table);

private:
    void addFace();
    void addHeads();
    void addIcons();
    void addSlots();
    void addRows();

    int32_t mCardId = 0;
};

}  // namespace app
