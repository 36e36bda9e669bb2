#pragma once

#include "platform/Object.h"
#include "toolkit/data/IListCollectionDataDescriptor.h"

namespace toolkit::data {

// Reaches a dynamic array (`platform::Array`). Reading outside the array or an empty slot gives
// null; writing past the end grows the array with empty slots.
class ArrayListCollectionDataDescriptor final : public platform::Object,
                                                public IListCollectionDataDescriptor {
public:
    PLATFORM_CLASS_NAME("toolkit.data::ArrayListCollectionDataDescriptor")

    int32_t getLength(const platform::Value& data) const override;
    platform::Value getItemAt(const platform::Value& data, int32_t index) const override;
    // A negative index throws RangeError: an array has no element there.
    void setItemAt(const platform::Value& data, const platform::Value& item,
                   int32_t index) const override;
    void addItemAt(const platform::Value& data, const platform::Value& item,
                   int32_t index) const override;
    platform::Value removeItemAt(const platform::Value& data, int32_t index) const override;
    void removeAll(const platform::Value& data) const override;
    // Strict equality: objects by identity, numbers and strings by value.
    int32_t getItemIndex(const platform::Value& data, const platform::Value& item) const override;
    bool accepts(const platform::Value& data) const override;
    void checkForCorrectDataType(const platform::Value& data) const;
};

}  // namespace toolkit::data
