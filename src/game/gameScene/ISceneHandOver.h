#pragma once

#include <string_view>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene {

// How the scene controller hands values and tutorial presses to a scene whose class it does not
// know: the setter or hook by name ("equipTy", "setLaber", "noviceBattle", ...) and its arguments,
// in the order the controller calls them, and the callback of a hook that takes one.
class ISceneHandOver {
public:
    virtual ~ISceneHandOver() = default;
    virtual void handOver(std::string_view name, const std::vector<platform::Value>& args,
                          const platform::Function& callback) = 0;
};

}  // namespace game::gameScene
