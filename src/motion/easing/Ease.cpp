/*
 * Passes an ease call to whichever of the three function forms was stored, and wraps each form in
 * a new Ease held by a Value.
 */
#include "motion/easing/Ease.h"

#include "platform/Convert.h"

namespace motion::easing {

double Ease::call(double t, double b, double c, double d,
                  std::span<const platform::Value> extra) const {
    if (mFn4) return mFn4(t, b, c, d);
    // With neither pointer set a callable must be present, as calling an empty std::function
    // throws std::bad_function_call.
    if (!mFn5) return mCallable(t, b, c, d);
    // Just extra[0] is read; an undefined one becomes NaN, not the default.
    return mFn5(t, b, c, d, extra.empty() ? mFifthDefault : platform::toNumber(extra[0]));
}

platform::Value ease(Ease::Function4 fn) {
    return platform::Value(platform::make<Ease>(fn));
}

platform::Value ease(Ease::Function5 fn, double fifthDefault) {
    return platform::Value(platform::make<Ease>(fn, fifthDefault));
}

platform::Value ease(Ease::Callable fn) {
    return platform::Value(platform::make<Ease>(std::move(fn)));
}

}  // namespace motion::easing
