#include "game/tools/AppTimer.h"

#include <algorithm>
#include "game/RunState.h"

namespace game::tools {

AppTimer::AppTimer() {
    if (!timer) {
        timer = platform::make<platform::utils::Timer>(DELAY_MS);
        // The listener looks the instance up on every tick, so that it never keeps an old one.
        timer->addEventListener(platform::utils::TimerEvent::TIMER, platform::Function([] {
                                    if (instance) instance->onTimer();
                                }));
        timer->start();
    }
}

AppTimer::~AppTimer() = default;

AppTimer& AppTimer::getInstance() {
    if (!instance) instance = platform::make<AppTimer>();
    return *instance;
}

void AppTimer::reset() {
    if (timer) timer->stop();
    timer = nullptr;
    instance = nullptr;
}

void AppTimer::addCallBack(const platform::Function& fn) {
    if (std::find(mFuncList.begin(), mFuncList.end(), fn) == mFuncList.end()) {
        mFuncList.push_back(fn);
    }
}

void AppTimer::removeCallBack(const platform::Function& fn) {
    auto it = std::find(mFuncList.begin(), mFuncList.end(), fn);
    if (it != mFuncList.end()) mFuncList.erase(it);
}

void AppTimer::removeAllCallBack() {
    mFuncList.clear();
}

bool AppTimer::calledInPass(const platform::Function& fn) const {
    return std::find(mCalled.begin(), mCalled.end(), fn) != mCalled.end();
}

void AppTimer::onTimer() {
    // Registration only appends, so the first entry not yet called in this pass is always the
    // next one in order, whatever the called functions removed or added.
    platform::Ref<AppTimer> keep(this);
    mCalled.clear();
    size_t i = 0;
    while (i < mFuncList.size()) {
        if (calledInPass(mFuncList[i])) {
            ++i;
            continue;
        }
        const platform::Function fn = mFuncList[i];
        mCalled.push_back(fn);
        fn();
        i = 0;
    }
    mCalled.clear();
}

namespace {
const RunState::Entry appTimerRunState{RunState::Part::Services, &AppTimer::reset};
}  // namespace

}  // namespace game::tools
