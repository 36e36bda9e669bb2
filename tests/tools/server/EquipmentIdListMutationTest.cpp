#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/MutatedTexts.h"
#include "tools/server/EquipmentRoutes.h"

namespace tools_testing {
namespace {

using tools::server::EquipmentRoutes;

// The sale's id list damaged thousands of ways, huge and deeply nested: a list is either refused
// or holds distinct ids from 1, at most the limit, that read back as the text itself.
TEST(EquipmentIdListMutationTest, EveryListIsRefusedOrStrictlyWellFormed) {
    std::string many;
    for (int i = 1; i <= 250; ++i) many += (i > 1 ? "," : "") + std::to_string(i);
    auto texts = testing_support::mutatedTexts("12,57,31,4", 4000, 7);
    texts.push_back(many);
    texts.push_back(std::string(1 << 20, '7'));
    texts.push_back(std::string(100000, ','));
    texts.push_back(std::string(5000, '[') + std::string(5000, ']'));
    int accepted = 0;
    for (const auto& text : texts) {
        const auto ids = EquipmentRoutes::parseIdList(text);
        if (!ids) continue;
        ++accepted;
        ASSERT_LE(ids->size(), EquipmentRoutes::maxSale) << text;
        std::set<int64_t> seen;
        std::string back;
        for (int64_t id : *ids) {
            ASSERT_GE(id, 1) << text;
            ASSERT_TRUE(seen.insert(id).second) << text;
            back += (back.empty() ? "" : ",") + std::to_string(id);
        }
        // Leading zeros are the one way a text can differ from its ids.
        if (text.find('0') == std::string::npos) {
            EXPECT_EQ(back, text);
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_FALSE(EquipmentRoutes::parseIdList(many));
    EXPECT_EQ(EquipmentRoutes::parseIdList("57,12"), (std::vector<int64_t>{57, 12}));
}

}  // namespace
}  // namespace tools_testing
