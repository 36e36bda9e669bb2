/*
 * Binds the common vector descriptor to double, so items pass through toNumber before they are
 * stored or compared, and supplies the start of its type error.
 */
#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "toolkit/data/VectorDataDescriptor.h"

namespace toolkit::data {

// Reaches a vector of 64-bit floating-point numbers.
class VectorNumberListCollectionDataDescriptor final : public platform::Object,
                                                       public VectorDataDescriptor<double> {
public:
    PLATFORM_CLASS_NAME("toolkit.data::VectorNumberListCollectionDataDescriptor")

protected:
    const char* expectedText() const override { return "Expected Vector.<Number>. Received "; }
};

}  // namespace toolkit::data
