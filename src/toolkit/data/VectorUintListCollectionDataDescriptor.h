/*
 * Binds the common vector descriptor to uint32_t, so items pass through toUint32 before they are
 * stored or compared, and supplies the start of its type error.
 */
#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "toolkit/data/VectorDataDescriptor.h"

namespace toolkit::data {

// Reaches a vector of 32-bit unsigned integers.
class VectorUintListCollectionDataDescriptor final : public platform::Object,
                                                     public VectorDataDescriptor<uint32_t> {
public:
    PLATFORM_CLASS_NAME("toolkit.data::VectorUintListCollectionDataDescriptor")

protected:
    const char* expectedText() const override { return "Expected Vector.<uint>. Received "; }
};

}  // namespace toolkit::data
