#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

namespace detail {
template <class T>
struct VectorName;
template <>
struct VectorName<double> {
    static constexpr const char* value = "Vector.<Number>";
};
template <>
struct VectorName<int32_t> {
    static constexpr const char* value = "Vector.<int>";
};
template <>
struct VectorName<uint32_t> {
    static constexpr const char* value = "Vector.<uint>";
};
template <>
struct VectorName<Value> {
    static constexpr const char* value = "Vector.<*>";
};
}  // namespace detail

// A typed vector carried as a value (a list's selected indices, lists of numbers), shared by
// reference as the runtime's vectors are. Elements of any other type are held as values.
template <class T>
class Vector final : public Object {
public:
    Vector() = default;
    explicit Vector(std::vector<T> elements) : elements(std::move(elements)) {}
    std::string className() const override { return detail::VectorName<T>::value; }

    std::vector<T> elements;
};

}  // namespace platform
