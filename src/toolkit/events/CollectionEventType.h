#pragma once

namespace toolkit::events {

// What a list collection announces beyond "change".
class CollectionEventType {
public:
    static constexpr const char* RESET = "reset";
    static constexpr const char* ADD_ITEM = "addItem";
    static constexpr const char* REMOVE_ITEM = "removeItem";
    static constexpr const char* REPLACE_ITEM = "replaceItem";
    static constexpr const char* UPDATE_ITEM = "updateItem";
};

}  // namespace toolkit::events
