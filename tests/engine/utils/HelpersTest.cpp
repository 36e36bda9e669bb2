/*
 * Pins the edge cases of three free helpers: filling numbered placeholders, calling a callback
 * with a matching number of arguments, and converting degrees to radians.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/utils/deg2rad.h"
#include "engine/utils/execute.h"
#include "engine/utils/formatString.h"

using engine::utils::execute;
using engine::utils::formatString;
using platform::Value;

TEST(FormatStringTest, FillsNumberedPlaceholdersInTurn) {
    struct Case {
        const char* format;
        std::vector<Value> args;
        const char* want;
    };
    // An argument's text is not searched again for its own index, so "{0}" filled with "{0}{0}"
    // stops there. An index past the argument list stays in the output as written.
    const Case cases[] = {
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1}{0}", {1, 2}, "21"},
        {"{0}", {"{1}", "x"}, "x"},  // a later argument fills what an earlier one brought in
        {"{2}", {1, 2}, "{2}"},
        {"{0}{0}-{0}", {"ab"}, "abab-ab"},
        {"{0} {1} {2} {3}", {nullptr, true, 0.5, Value()}, "null true 0.5 undefined"},
        {"{0}", {"$& $1 $` $' $$"}, "$& $1 $` $' $$"},
        {"{0}", {"{0}{0}"}, "{0}{0}"},
        {"{10}{1}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten1"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatString(c.format, c.args), c.want) << c.format;
    }
    EXPECT_EQ(formatString("{0}-{1}", "x", 3), "x-3");
    EXPECT_EQ(formatString("{0}"), "{0}");
}

TEST(ExecuteTest, CallsWithAsManyArgumentsAsTheCallbackDeclares) {
    std::vector<Value> seen;
    // The second parameter has no argument and arrives equal to null.
    execute([&](Value a, Value b) { seen = {a, b}; }, "one");
    EXPECT_EQ(seen, (std::vector<Value>{"one", nullptr}));

    int calls = 0;
    execute([&] { ++calls; }, 1, 2, 3);
    EXPECT_EQ(calls, 1);

    execute([&](double a) { seen = {a}; }, 4, "surplus");
    EXPECT_EQ(seen, std::vector<Value>{4});

    // A null or empty callback is skipped without throwing.
    execute(nullptr, 1);
    execute(platform::Function(), 1);
}

TEST(Deg2RadTest, DividesThenMultiplies) {
    EXPECT_EQ(engine::utils::deg2rad(180), std::numbers::pi);
    EXPECT_EQ(engine::utils::deg2rad(90), std::numbers::pi / 2);
    // The comparison is exact, so the expected value divides first too; multiplying first could
    // round differently.
    EXPECT_EQ(engine::utils::deg2rad(-45), -45.0 / 180.0 * std::numbers::pi);
}
