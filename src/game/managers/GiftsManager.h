#pragma once

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// Rewards of the server's replies: the record a reward popup shows for one entry ("type",
// "id", "num", "info"), and the booking of one entry into the managers that keep the player's
// things. Kinds compare strictly: 2 and "equipment" are equipment, the text "2" is no kind.
class GiftsManager {
public:
    GiftsManager() = delete;
    using Json = platform::Json;

    // The display record of one entry (an item, equipment, skill or card record), or null for
    // a kind not known. fromConfig asks for template records of equipment and skills.
    static platform::Ref<platform::Object> getShowGiftVO(const Json& entry,
                                                         bool fromConfig = false);
    // Books one entry. wrapped: the "info" of a one-piece equipment or skill entry is a list
    // holding the raw object.
    static void saveGifts(const Json& entry, bool wrapped = false);
};

}  // namespace game::managers
