#pragma once

#include "engine/text/TextField.h"
#include "platform/Function.h"

namespace game::ui::baseUI {

// What the header asks of the player detail popup that a tap on it opens: take the four
// recovery countdown texts and the callback its close calls, then show. The wiring installs the
// game's popup (UserDetailInfo); without it a stand-in writes the player's values and the
// countdown texts to the trace output and closes at once (its close calls the callback).
class IUserDetailInfo {
public:
    virtual ~IUserDetailInfo() = default;

    // The countdown texts, in the order next energy, full energy, next power, full power.
    virtual void setDetailData(engine::text::TextField* enTm, engine::text::TextField* enAllTm,
                               engine::text::TextField* batTm, engine::text::TextField* batAllTm,
                               const platform::Function& onClose) = 0;
    virtual void addPopUp() = 0;

    // The installed popup, or the stand-in.
    static IUserDetailInfo& gi();
    // The caller keeps popup alive until it installs another one or nullptr.
    static void install(IUserDetailInfo* popup);
};

}  // namespace game::ui::baseUI
