/*
 * Checks platform detection and the queue of calls that wait until the application is active.
 * SystemUtil takes the platform from the version string in Capabilities and follows the activation
 * state of NativeApplication. While the application is inactive, calls are stored with their
 * arguments; activation runs them in order. All of this state is static, so the fixture resets it
 * around each test.
 */
#include "engine/utils/SystemUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors/AbstractClassError.h"
#include "platform/Error.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/system/Capabilities.h"

using engine::utils::SystemUtil;
using platform::desktop::NativeApplication;
using platform::system::Capabilities;

namespace {

class SystemUtilTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Resetting before and after a test keeps a changed version, an inactive application or a
    // leftover queue from reaching another test.
    static void reset() {
        SystemUtil::resetForTesting();
        NativeApplication::resetForTesting();
        Capabilities::resetForTesting();
    }
    // The pointer is dereferenced unchecked, so an application object must exist.
    static NativeApplication& app() { return *NativeApplication::nativeApplication(); }

    std::vector<std::string> log;
};

}  // namespace

TEST_F(SystemUtilTest, PlatformComesFromTheVersionString) {
    struct Case {
        const char* version;
        bool desktop;
    };
    for (const Case& c :
         {Case{"LNX 1,0,0,0", true}, Case{"WIN 32,0,0,1", true}, Case{"MAC 32,0,0,1", true},
          Case{"IOS 32,0,0,1", false}, Case{"AND 32,0,0,1", false}}) {
        // The platform is remembered after the first read, so each case must clear it before
        // setting its own version.
        SystemUtil::resetForTesting();
        Capabilities::setVersionForTesting(c.version);
        EXPECT_EQ(SystemUtil::platform(), std::string(c.version, 3));
        EXPECT_EQ(SystemUtil::isDesktop(), c.desktop) << c.version;
    }
}

TEST_F(SystemUtilTest, ReadsThePlatformOnceOnFirstUse) {
    EXPECT_EQ(SystemUtil::platform(), "LNX");
    Capabilities::setVersionForTesting("IOS 1,0,0,0");
    // The new version string has no effect, because the platform was already read above.
    EXPECT_EQ(SystemUtil::platform(), "LNX");
    EXPECT_TRUE(SystemUtil::isAppRuntime());
    // Initializing repeatedly does no harm, and the activation state is still followed afterwards.
    SystemUtil::initialize();
    SystemUtil::initialize();
    app().setActive(false);
    EXPECT_FALSE(SystemUtil::isApplicationActive());
}

TEST_F(SystemUtilTest, WithoutAnApplicationObjectCallsRunAtOnce) {
    NativeApplication::resetForTesting(false);
    EXPECT_FALSE(SystemUtil::isAppRuntime());
    // With no application object to report a state, the application counts as active.
    EXPECT_TRUE(SystemUtil::isApplicationActive());
    SystemUtil::executeWhenApplicationIsActive([&](std::string s) { log.push_back(s); }, "now");
    EXPECT_EQ(log, std::vector<std::string>{"now"});
}

TEST_F(SystemUtilTest, CallsDeferredWhileInactiveRunInOrderOnActivation) {
    SystemUtil::initialize();
    app().setActive(false);
    // Stored arguments are fitted to this callback's two strings when it runs: the number 1
    // becomes "1", a missing second argument adds nothing, and a third is dropped.
    const auto record = [&](std::string a, std::string b) { log.push_back(a + b); };
    SystemUtil::executeWhenApplicationIsActive(record, "a", 1);
    SystemUtil::executeWhenApplicationIsActive(record, "b");
    SystemUtil::executeWhenApplicationIsActive(record, "c", 3, "dropped");
    EXPECT_TRUE(log.empty());

    app().setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b", "c3"}));
    // A further activation event finds an empty queue, so the log does not grow.
    app().dispatchEventType("activate");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SystemUtilTest, ACallDeferredDuringActivationRunsAtOnce) {
    SystemUtil::initialize();
    app().setActive(false);
    SystemUtil::executeWhenApplicationIsActive([&] {
        log.push_back("outer");
        // The application already counts as active while the queue is being worked off, so this
        // call runs inside the outer one, ahead of "next", which was queued earlier.
        SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("inner"); });
        log.push_back("after");
    });
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("next"); });
    app().setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "after", "next"}));
}

TEST_F(SystemUtilTest, AFailingDeferredCallLeavesTheLaterOnesQueued) {
    SystemUtil::initialize();
    app().setActive(false);
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("first"); });
    // A null callback is accepted into the queue and fails only when its turn comes.
    SystemUtil::executeWhenApplicationIsActive(nullptr);
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("third"); });

    // The exception leaves through setActive and stops the run before "third".
    EXPECT_THROW(app().setActive(true), platform::NullReferenceError);
    EXPECT_EQ(log, std::vector<std::string>{"first"});

    // neither the call that ran nor the one that failed runs again
    app().dispatchEventType("activate");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    // While active there is no queueing, so the null callback fails right here.
    EXPECT_THROW(SystemUtil::executeWhenApplicationIsActive(nullptr), platform::NullReferenceError);
}

TEST_F(SystemUtilTest, ACallThatDeactivatesKeepsTheRestWaiting) {
    SystemUtil::initialize();
    app().setActive(false);
    SystemUtil::executeWhenApplicationIsActive([&] {
        log.push_back("first");
        // Going inactive in the middle of a run must stop it after the current callback; "second"
        // then waits for the next activation.
        app().setActive(false);
    });
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("second"); });
    app().setActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    app().setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SystemUtilTest, CannotBeInstantiated) {
    EXPECT_THROW(SystemUtil(), engine::errors::AbstractClassError);
}
