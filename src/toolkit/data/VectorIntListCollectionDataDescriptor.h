/*
 * Binds the common vector descriptor to int32_t, so items pass through toInt32 before they are
 * stored or compared, and supplies the start of its type error.
 */
#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "toolkit/data/VectorDataDescriptor.h"

namespace toolkit::data {

// Reaches a vector of 32-bit signed integers.
class VectorIntListCollectionDataDescriptor final : public platform::Object,
                                                    public VectorDataDescriptor<int32_t> {
public:
    PLATFORM_CLASS_NAME("toolkit.data::VectorIntListCollectionDataDescriptor")

protected:
    const char* expectedText() const override { return "Expected Vector.<int>. Received "; }
};

}  // namespace toolkit::data
