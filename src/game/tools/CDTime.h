#pragma once

#include "engine/text/TextField.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace game::tools {

// A countdown to a moment of the server's clock: shows the time left in a text field once a
// tick of the shared 1-second timer, computed from `Global::serverTime`, and calls its owner
// back when the time is up.
class CDTime : public platform::Object {
public:
    CDTime(engine::text::TextField* timeTf, platform::Function timeOver, bool showLang = false);
    ~CDTime() override;
    PLATFORM_CLASS_NAME("game.tools::CDTime")

    // A positive duration sets the end moment (server time + lastTm) and, with isStart or while
    // the countdown runs (started and not stopped, also when it stood at its end), counts
    // toward it; 0, negative or NaN is ignored.
    void setCostTime(double lastTm, bool isStart = true);
    // Starts or resumes: shows the time left, then counts on the shared timer while the end
    // moment is ahead, else stops counting and calls the end callback at once, unless it has
    // run for this end moment already.
    void goonCDTime();
    // The tick. The end callback runs once, on the first tick with no time left, also when the
    // server clock jumped past the end moment; not again until a new end moment is set.
    void callFun();
    void setTimeTf();
    // Stops the ticks but not the count: a later goonCDTime shows the time left at that moment.
    void stopCDTime();
    int32_t saveTime() const;
    void onTimerOver();

    double cutTime() const { return _cutTime; }

private:
    platform::Function tick();

    platform::Ref<engine::text::TextField> _timeTf;
    platform::Function _timeOver;
    bool _showLang;
    double _lastTm;
    double _saveTime = 0;
    double _cutTime = 0;
    bool _endCalled = false;
    // Between goonCDTime and stopCDTime.
    bool _running = false;
};

}  // namespace game::tools
