#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace game::net {

// The parameters of one server request: [key, value] pairs in the order they were added. The
// request client sends a copy of them, so one list may serve several requests unchanged.
class ApiParams {
public:
    using Pair = std::pair<std::string, platform::Value>;

    ApiParams() = default;
    ApiParams(std::initializer_list<Pair> pairs) : mPairs(pairs) {}

    // Appends [key, value]; returns the list, so that adds can be chained.
    ApiParams& add(std::string key, platform::Value value);

    const std::vector<Pair>& pairs() const { return mPairs; }
    size_t size() const { return mPairs.size(); }
    bool empty() const { return mPairs.empty(); }
    std::vector<Pair>::const_iterator begin() const { return mPairs.begin(); }
    std::vector<Pair>::const_iterator end() const { return mPairs.end(); }

private:
    std::vector<Pair> mPairs;
};

}  // namespace game::net
