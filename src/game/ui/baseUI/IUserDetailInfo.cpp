#include "game/ui/baseUI/IUserDetailInfo.h"

#include <array>
#include <utility>

#include "game/managers/UserInfo.h"
#include "platform/Trace.h"

namespace game::ui::baseUI {
namespace {

class TracedDetailInfo : public IUserDetailInfo {
public:
    void setDetailData(engine::text::TextField* enTm, engine::text::TextField* enAllTm,
                       engine::text::TextField* batTm, engine::text::TextField* batAllTm,
                       const platform::Function& onClose) override {
        mTexts = {enTm, enAllTm, batTm, batAllTm};
        mOnClose = onClose;
    }
    void addPopUp() override {
        const auto& user = managers::UserInfo::gi();
        std::string line = "player detail: " + user.name + ", level " + std::to_string(user.level) +
                           ", energy " + std::to_string(user.energy) + ", power " +
                           std::to_string(user.power);
        // A null text is written as "-"; a call with no data set before it ends in four dashes and
        // runs no callback.
        for (auto* text : mTexts) line += ", " + (text ? text->text() : std::string("-"));
        platform::trace(line);
        // Closes at once: the texts stay with the header, the close callback runs last.
        const platform::Function close = std::exchange(mOnClose, nullptr);
        mTexts = {};
        if (close) close();
    }

private:
    std::array<engine::text::TextField*, 4> mTexts{};
    platform::Function mOnClose;
};

IUserDetailInfo*& iUserDetailInfoInstalled() {
    static IUserDetailInfo* popup = nullptr;
    return popup;
}

}  // namespace

IUserDetailInfo& IUserDetailInfo::gi() {
    static TracedDetailInfo standIn;
    // Looked up on each call, so a reference kept from earlier does not follow a later install.
    return iUserDetailInfoInstalled() ? *iUserDetailInfoInstalled() : standIn;
}

void IUserDetailInfo::install(IUserDetailInfo* popup) {
    iUserDetailInfoInstalled() = popup;
}

}  // namespace game::ui::baseUI
