/*
 * Keeps one shared flag for the request that is out: send and take both set it, and the callbacks
 * they hand out clear it.
 */
#include "game/net/OneRequest.h"

#include <array>

#include "game/net/ApiLoader.h"

namespace game::net {

bool OneRequest::send(const std::string& route, const ApiParams& params,
                      const platform::Function& onComplete, const platform::Function& onFailed,
                      bool immUpdata, bool hasLoading) {
    if (*_out) return false;
    *_out = true;
    const std::shared_ptr<bool> out = _out;
    const auto done = [out](const platform::Function& callback) {
        return platform::Function([out, callback](const platform::Value& value) {
            *out = false;
            const std::array<platform::Value, 1> args{value};
            callback.call(args);
        });
    };
    // Both outcomes are wrapped, even without an onFailed, because either one has to free the
    // flag.
    platform::make<ApiLoader>(hasLoading)
        ->load(route, params, done(onComplete), done(onFailed), immUpdata);
    return true;
}

std::function<void()> OneRequest::take() {
    // Callers must test the result first: calling an empty std::function throws.
    if (*_out) return {};
    *_out = true;
    return [out = _out] { *out = false; };
}

}  // namespace game::net
