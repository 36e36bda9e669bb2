#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace game::tools {

// What the alert manager asks of the reward list. The reward list installs its maker; tests
// install a double.
class IReceiveAwardPopUp {
public:
    virtual ~IReceiveAwardPopUp() = default;
    virtual void openWindow(const std::vector<platform::Value>& items, const std::string& name,
                            const std::string& info) = 0;
    virtual void addPopUp() = 0;

    // The reward list's gi(); empty while no reward list is built in.
    static inline std::function<IReceiveAwardPopUp*()> gi;
};

}  // namespace game::tools
