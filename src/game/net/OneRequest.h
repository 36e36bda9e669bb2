#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/net/ApiParams.h"
#include "platform/Function.h"

namespace game::net {

// The request a control's action sends, one at a time: while it is out, `send` sends nothing,
// so that a second tap on a buy, a strengthening, a claim or a merge is not a second paid
// request. The reply or the failure frees it before the control's own callback runs (the
// callbacks may be weak: a control gone meanwhile hears nothing).
class OneRequest {
public:
    // Sends the route (with the spinner unless hasLoading is false) unless one is out; false
    // when nothing was sent.
    bool send(const std::string& route, const ApiParams& params,
              const platform::Function& onComplete, const platform::Function& onFailed = {},
              bool immUpdata = true, bool hasLoading = true);
    // For a request sent another way (the stand-ins' send): marks one out and returns what
    // frees it, for the reply and the failure to call first; empty when one is out already.
    std::function<void()> take();
    bool out() const { return *_out; }

private:
    // Shared with the callbacks of the request out, which may outlive the control.
    std::shared_ptr<bool> _out = std::make_shared<bool>(false);
};

}  // namespace game::net
