#pragma once

#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/utils/Timer.h"

namespace game::tools {

// The client's one clock for whole seconds: a platform timer firing every 1000 ms that calls the
// registered functions, in registration order, once a tick. Created by the first getInstance()
// and never stopped while the program runs.
class AppTimer : public platform::Object {
public:
    static constexpr double DELAY_MS = 1000;

    AppTimer();
    ~AppTimer() override;
    PLATFORM_CLASS_NAME("game.tools::AppTimer")

    static AppTimer& getInstance();
    // Stops the timer and drops the instance with its list; the next getInstance() starts
    // afresh (the program's end and the tests, whose loop is replaced between cases).
    static void reset();

    // Appends fn unless it is already registered.
    void addCallBack(const platform::Function& fn);
    // Removes fn when registered; otherwise nothing.
    void removeCallBack(const platform::Function& fn);
    void removeAllCallBack();
    const std::vector<platform::Function>& funcList() const { return mFuncList; }

    // One pass: every function still registered when the walk reaches it is called once, also
    // when functions remove themselves or others, or are appended, during the pass.
    void onTimer();

private:
    bool calledInPass(const platform::Function& fn) const;

    std::vector<platform::Function> mFuncList;
    std::vector<platform::Function> mCalled;
    static inline platform::Ref<platform::utils::Timer> timer;
    static inline platform::Ref<AppTimer> instance;
};

}  // namespace game::tools
