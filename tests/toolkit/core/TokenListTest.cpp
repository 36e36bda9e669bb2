/*
 * Checks a list of names that is read and written as one string with single spaces between them.
 * Splitting keeps empty names, so that joining gives back exactly the same string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/TokenList.h"

using toolkit::core::TokenList;

namespace {

struct SplitCase {
    std::string value;
    std::vector<std::string> names;
};

class TokenListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(TokenListSplit, SplitsAtEverySingleSpaceAndReadsBackUnchanged) {
    TokenList list;
    list.setValue(GetParam().value);
    EXPECT_EQ(list.names, GetParam().names);
    EXPECT_EQ(list.value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, TokenListSplit,
                         testing::Values(SplitCase{"a b", {"a", "b"}},
                                         SplitCase{"a  b", {"a", "", "b"}}, SplitCase{"", {""}},
                                         SplitCase{" a ", {"", "a", ""}},
                                         SplitCase{"a a", {"a", "a"}},
                                         SplitCase{"label", {"label"}}));

TEST(TokenListTest, ItemAnswersNullOutsideTheList) {
    TokenList list;
    list.setValue("a b");
    EXPECT_EQ(list.length(), 2);
    ASSERT_NE(list.item(1), nullptr);
    EXPECT_EQ(*list.item(1), "b");
    EXPECT_EQ(list.item(2), nullptr);
    EXPECT_EQ(list.item(-1), nullptr);
}

TEST(TokenListTest, AddRemoveAndToggleActOnTheFirstOccurrence) {
    TokenList list;
    list.setValue("a b a");
    // "b" is already there, so nothing is added.
    list.add("b");
    EXPECT_EQ(list.value(), "a b a");
    // Only the first "a" goes, which leaves "b a".
    list.remove("a");
    EXPECT_EQ(list.value(), "b a");
    list.toggle("b");
    EXPECT_EQ(list.value(), "a");
    // A name toggled back in goes to the end, not to its old place.
    list.toggle("b");
    EXPECT_EQ(list.value(), "a b");
    list.remove("missing");
    EXPECT_TRUE(list.contains("b"));
    EXPECT_FALSE(list.contains("B"));
    EXPECT_EQ(TokenList().value(), "");
}

}  // namespace
