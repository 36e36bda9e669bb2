#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Function.h"

namespace game::tools {

// What the alert manager asks of the quantity chooser. The chooser installs its maker; tests
// install a double.
class ISelectNumWindow {
public:
    virtual ~ISelectNumWindow() = default;
    virtual void openSelectBuy(const std::string& title, platform::Function onSureFun,
                               const std::string& nameStr, int32_t unitPrice, int32_t maxNum,
                               int32_t minNum, const std::string& info) = 0;
    virtual void openSelectCost(const std::string& title, const std::string& nameStr,
                                platform::Function onSureFun, int32_t unitPrice, int32_t maxNum,
                                int32_t minNum, const std::string& info) = 0;
    virtual void addPopUp() = 0;

    // The chooser's gi(); empty while no chooser is built in.
    static inline std::function<ISelectNumWindow*()> gi;
};

}  // namespace game::tools
