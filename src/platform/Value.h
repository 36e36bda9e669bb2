#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "json/Json.h"
#include "platform/Object.h"

namespace platform {

// Dynamic data (server replies, configuration tables, list items, option records). Key order is
// kept, which the system relies on.
using Json = nlohmann::ordered_json;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
inline constexpr Undefined undefined{};

// A dynamically typed value as the runtime passes it around: callback arguments, option records,
// event data. Objects and JSON data are held by reference, as the runtime shares them.
class Value {
public:
    using Storage = std::variant<Undefined, std::nullptr_t, bool, double, std::string, Ref<Object>,
                                 std::shared_ptr<Json>>;

    Value() = default;
    Value(Undefined) {}
    Value(std::nullptr_t) : mV(nullptr) {}
    Value(bool b) : mV(b) {}
    template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, int> = 0>
    Value(N n) : mV(static_cast<double>(n)) {}
    Value(std::string s) : mV(std::move(s)) {}
    Value(const char* s) : mV(std::string(s)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(T* o) : mV(o ? Storage(Ref<Object>(o)) : Storage(nullptr)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(const Ref<T>& o) : Value(o.get()) {}
    Value(std::shared_ptr<Json> j) {
        if (j) mV = std::move(j); else mV = nullptr;
    }
    // Copies JSON data into a new shared value.
    static Value fromJson(Json j) { return Value(std::make_shared<Json>(std::move(j))); }

    bool isUndefined() const { return std::holds_alternative<Undefined>(mV); }
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(mV); }
    // null or undefined
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return std::holds_alternative<bool>(mV); }
    bool isNumber() const { return std::holds_alternative<double>(mV); }
    bool isString() const { return std::holds_alternative<std::string>(mV); }
    bool isObject() const { return std::holds_alternative<Ref<Object>>(mV); }
    bool isJson() const { return std::holds_alternative<std::shared_ptr<Json>>(mV); }

    // Exact accessors: valid only for the matching kind.
    bool asBool() const { return std::get<bool>(mV); }
    double asNumber() const { return std::get<double>(mV); }
    const std::string& asString() const { return std::get<std::string>(mV); }
    Object* asObject() const { return isObject() ? std::get<Ref<Object>>(mV).get() : nullptr; }
    template <class T>
    T* as() const { return dynamic_cast<T*>(asObject()); }
    const std::shared_ptr<Json>& asJson() const { return std::get<std::shared_ptr<Json>>(mV); }

    const Storage& storage() const { return mV; }

    // Identity for objects and JSON, value for the rest (strict equality).
    bool operator==(const Value& o) const { return mV == o.mV; }

private:
    Storage mV;
};

}  // namespace platform
