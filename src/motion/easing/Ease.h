#pragma once

#include <functional>
#include <span>
#include <utility>

#include "platform/Object.h"
#include "platform/Value.h"

namespace motion::easing {

// An ease function carried as a value: what a tween's option "ease" holds. The tween calls it
// on every render: the easing classes' functions are kept as plain function pointers, any other
// callable that answers a number (a capturing lambda, a std::function) as a std::function.
class Ease final : public platform::Object {
public:
    using Function4 = double (*)(double t, double b, double c, double d);
    using Function5 = double (*)(double t, double b, double c, double d, double extra);
    using Callable = std::function<double(double t, double b, double c, double d)>;

    explicit Ease(Function4 fn) : mFn4(fn) {}
    // An ease with a fifth parameter, which takes `fifthDefault` unless the caller gives it.
    Ease(Function5 fn, double fifthDefault) : mFn5(fn), mFifthDefault(fifthDefault) {}
    explicit Ease(Callable fn) : mCallable(std::move(fn)) {}
    PLATFORM_CLASS_NAME("Function")

    double operator()(double t, double b, double c, double d) const {
        if (mFn4) return mFn4(t, b, c, d);
        return mFn5 ? mFn5(t, b, c, d, mFifthDefault) : mCallable(t, b, c, d);
    }
    // Called with further arguments after d; the ones the function does not declare are dropped.
    double call(double t, double b, double c, double d,
                std::span<const platform::Value> extra) const;

private:
    Function4 mFn4 = nullptr;
    Function5 mFn5 = nullptr;
    Callable mCallable;
    double mFifthDefault = 0;
};

platform::Value ease(Ease::Function4 fn);
platform::Value ease(Ease::Function5 fn, double fifthDefault);
platform::Value ease(Ease::Callable fn);

}  // namespace motion::easing
