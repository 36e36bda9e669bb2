/*
 * Checks the single application object, which tells its listeners about changes of activity, and
 * the runtime's description of itself. Both keep state for the whole process, so the tests reset
 * it themselves to be independent of order.
 */
#include "platform/desktop/NativeApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Capabilities.h"

using platform::desktop::NativeApplication;
using platform::events::Event;

TEST(NativeApplicationTest, DispatchesActivationChangesOnly) {
    NativeApplication::resetForTesting();
    NativeApplication* app = NativeApplication::nativeApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, NativeApplication::nativeApplication());
    EXPECT_TRUE(app->isActive());

    std::vector<std::string> seen;
    const auto record = [&](Event* e) { seen.push_back(e->type()); };
    app->addEventListener("activate", record);
    app->addEventListener("deactivate", record);
    // The application starts active, so this call changes nothing; of the four calls only the
    // second and the fourth are changes.
    app->setActive(true);
    app->setActive(false);
    app->setActive(false);
    app->setActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));

    // Passing false leaves no application at all; the plain reset then makes a fresh one without
    // the listeners, which refer to the local `seen`.
    NativeApplication::resetForTesting(false);
    EXPECT_EQ(NativeApplication::nativeApplication(), nullptr);
    NativeApplication::resetForTesting();
    EXPECT_FALSE(NativeApplication::nativeApplication()->hasEventListener("activate"));
}

TEST(CapabilitiesTest, DescribesTheDesktopRuntime) {
    using platform::system::Capabilities;
    EXPECT_EQ(Capabilities::version().substr(0, 4), "LNX ");
    EXPECT_EQ(Capabilities::playerType(), "Desktop");
    Capabilities::setVersionForTesting("IOS 1,0,0,0");
    Capabilities::setDebuggerForTesting(false);
    EXPECT_EQ(Capabilities::version(), "IOS 1,0,0,0");
    EXPECT_FALSE(Capabilities::isDebugger());
    // Drops both overrides, which would otherwise reach later tests in the same process.
    Capabilities::resetForTesting();
    EXPECT_EQ(Capabilities::version(), "LNX 1,0,0,0");
}
