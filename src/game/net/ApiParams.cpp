/*
 * Appends request parameters in order; a repeated key stays twice.
 */
#include "game/net/ApiParams.h"

namespace game::net {

ApiParams& ApiParams::add(std::string key, platform::Value value) {
    mPairs.emplace_back(std::move(key), std::move(value));
    return *this;
}

}  // namespace game::net
