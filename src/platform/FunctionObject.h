#pragma once

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

// A callback carried as a Value (option records, argument lists), as the runtime's functions are
// ordinary values.
class FunctionObject final : public Object {
public:
    explicit FunctionObject(Function fn) : mFn(std::move(fn)) {}
    PLATFORM_CLASS_NAME("Function")
    const Function& function() const { return mFn; }

private:
    Function mFn;
};

inline Value functionValue(Function fn) {
    if (!fn) return Value(nullptr);
    return Value(make<FunctionObject>(std::move(fn)));
}

// The callback a value carries, or an empty Function.
inline Function toFunction(const Value& v) {
    auto* f = v.as<FunctionObject>();
    return f ? f->function() : Function();
}

}  // namespace platform
