#pragma once

#include "platform/Object.h"
#include "platform/Value.h"
#include "toolkit/data/VectorDataDescriptor.h"

namespace toolkit::data {

// Reaches a vector of any other element type (objects, strings), held as values and compared
// strictly.
class VectorListCollectionDataDescriptor final : public platform::Object,
                                                 public VectorDataDescriptor<platform::Value> {
public:
    PLATFORM_CLASS_NAME("toolkit.data::VectorListCollectionDataDescriptor")

protected:
    const char* expectedText() const override { return "Expected Vector. Received "; }
};

}  // namespace toolkit::data
