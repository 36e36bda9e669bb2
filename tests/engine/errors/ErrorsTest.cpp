/*
 * Pins the default texts and ids of the engine's error classes, and checks that a custom message
 * and id are kept.
 */
#include <gtest/gtest.h>

#include "engine/errors/AbstractClassError.h"
#include "engine/errors/AbstractMethodError.h"
#include "engine/errors/MissingContextError.h"

using namespace engine::errors;

TEST(EngineErrorsTest, DefaultMessagesAndIds) {
    EXPECT_EQ(AbstractClassError().message(), "Cannot instantiate abstract class");
    EXPECT_EQ(AbstractMethodError().message(), "Method needs to be implemented in subclass");
    EXPECT_EQ(AbstractMethodError().errorID(), 0);
    EXPECT_EQ(MissingContextError().toString(), "MissingContextError: Engine context is missing");

    const MissingContextError custom("no context yet", 7);
    // Read through the base class, the error must still give the derived class's name.
    const platform::Error& asError = custom;
    EXPECT_EQ(asError.message(), "no context yet");
    EXPECT_EQ(asError.errorID(), 7);
    EXPECT_STREQ(asError.name(), "MissingContextError");
}
