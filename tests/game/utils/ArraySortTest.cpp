#include "game/utils/ArraySort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "game/GameStateFixture.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/utils/stableSort.h"

namespace {

using game::model::CardVo;
using game::model::EquipmentVo;
using game::model::SkillVo;
using game::utils::ArraySort;
using Json = platform::Json;
using platform::make;
using platform::Ref;

class ArraySortTest : public game::testing::GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        const char* letters[] = {"A", "B", "C", "D", "E"};
        for (int32_t id = 1; id <= 5; ++id) addTemplate(id, letters[id - 1]);
    }
    static Ref<CardVo> card(int32_t cid, int32_t cardId, int32_t level, bool onDeck = false,
                            bool hasBreach = false) {
        auto c = make<CardVo>(Json{{"cid", cid}, {"cardId", cardId}, {"level", level}});
        c->onDeck = onDeck;
        c->hasBreach = hasBreach;
        return c;
    }
    static std::vector<int32_t> cids(const ArraySort::CardList& list) {
        std::vector<int32_t> out;
        for (const auto& c : list) out.push_back(c->cid);
        return out;
    }
};

TEST_F(ArraySortTest, ComparatorAnswers) {
    EXPECT_GT(ArraySort::sortById(Json{{"id", 3}}, Json{{"id", 7}}), 0);
    EXPECT_LT(ArraySort::sortById(Json{{"id", 7}}, Json{{"id", 3}}), 0);
    auto deck = card(1, 1, 1, true), bench = card(2, 2, 1), other = card(3, 3, 1);
    EXPECT_EQ(ArraySort::sortCardList(*bench, *other), 0);
    EXPECT_EQ(ArraySort::sortCardList(*deck, *bench), -1);
    EXPECT_EQ(ArraySort::sortCardList(*bench, *deck), -1);
    EXPECT_EQ(ArraySort::sortCardVOByRarity(*card(1, 4, 9), *card(2, 1, 1)), -1);
    EXPECT_EQ(ArraySort::sortCardVOByRarity(*card(1, 4, 1), *card(2, 1, 1)), 3);
    EXPECT_EQ(ArraySort::sortCardVOByRarity(*card(1, 1, 1), *card(2, 4, 9)), 1);
    EXPECT_EQ(ArraySort::sortShadowList(*card(1, 4, 1), *card(2, 1, 1, false, true)), 1);
    EXPECT_EQ(ArraySort::sortShadowList(*card(1, 1, 9, false, true), *card(2, 4, 1)), -1);
    EXPECT_EQ(ArraySort::sortShadowList(*card(1, 4, 1), *card(2, 1, 1)), 3);

    // One name, opposite orders: the list sorter puts "A" first, the offices "D" first.
    SkillVo a(Json{{"rarity", "A"}}), d(Json{{"rarity", "D"}});
    EXPECT_LT(ArraySort::sortSkillByRarity(a, d), 0);
    EXPECT_GT(game::managers::SkillManager::gi().sortSkillByRarity(a, d), 0);
    EquipmentVo ea(Json{{"rarity", "A"}}), ed(Json{{"rarity", "D"}});
    EXPECT_LT(ArraySort::sortEquipByRarity(ea, ed), 0);
    EXPECT_GT(game::managers::EquipmentManager::gi().sortEquipByRarity(ea, ed), 0);
}

TEST_F(ArraySortTest, ModesSortTheirKindOfList) {
    ArraySort::CardList cards{card(1, 4, 1), card(2, 1, 1), card(3, 2, 5), card(4, 3, 1)};
    ArraySort::sortArray(0, cards);
    ArraySort::sortArray(6, cards);
    ArraySort::sortArray(ArraySort::EQUIP_RARITY, cards);
    EXPECT_EQ(cids(cards), (std::vector<int32_t>{1, 2, 3, 4}));
    ArraySort::sortArray(ArraySort::CARD_RARITY, cards);
    EXPECT_EQ(cids(cards), (std::vector<int32_t>{3, 2, 4, 1}));

    std::vector<Json> records{Json{{"id", 3}}, Json{{"id", 7}}, Json{{"id", 5}}};
    ArraySort::sortArray(ArraySort::COMM_SORT, records);
    EXPECT_EQ(records[0]["id"], 7);
    EXPECT_EQ(records[2]["id"], 3);
    Json list = Json::parse(R"([{"id": 1}, {"id": 9}, {"id": "4"}])");
    ArraySort::sortArray(ArraySort::COMM_SORT, list);
    EXPECT_EQ(list, Json::parse(R"([{"id": 9}, {"id": "4"}, {"id": 1}])"));

    ArraySort::EquipList equips{make<EquipmentVo>(Json{{"id", 1}, {"rarity", "D"}}),
                                make<EquipmentVo>(Json{{"id", 2}, {"rarity", "A"}})};
    ArraySort::sortArray(ArraySort::EQUIP_RARITY, equips);
    EXPECT_EQ(equips[0]->id, 2);
    ArraySort::SkillList skills{make<SkillVo>(Json{{"id", 1}, {"rarity", "C"}}),
                                make<SkillVo>(Json{{"id", 2}, {"rarity", "B"}})};
    ArraySort::sortArray(ArraySort::SKILL_RARITY, skills);
    EXPECT_EQ(skills[0]->id, 2);
}

// The card and fragment lists of the offices: a higher level first, at one level rarity "A" to
// "D", and cards equal in both keep the order they came in; fragments ready for a breakthrough
// come before all others.
TEST_F(ArraySortTest, CardsGoHigherLevelFirstThenByRarityEqualsAsTheyCame) {
    std::mt19937 rng(20261219);
    for (int round = 0; round < 200; ++round) {
        ArraySort::CardList list;
        const int n = 1 + static_cast<int>(rng() % 30);
        for (int i = 0; i < n; ++i)
            list.push_back(card(i, 1 + static_cast<int32_t>(rng() % 4),
                                1 + static_cast<int32_t>(rng() % 5), false, rng() % 3 == 0));
        for (const bool fragments : {false, true}) {
            ArraySort::CardList sorted = list;
            ArraySort::sortArray(fragments ? ArraySort::SHADOW_LIST : ArraySort::CARD_RARITY,
                                 sorted);
            ASSERT_EQ(sorted.size(), list.size());
            for (size_t i = 0; i + 1 < sorted.size(); ++i) {
                const CardVo &a = *sorted[i], &b = *sorted[i + 1];
                // Templates 1 to 4 are "A" to "D".
                const auto key = [fragments](const CardVo& c) {
                    return std::make_tuple(fragments && !c.hasBreach, -c.level, c.cardId);
                };
                ASSERT_LE(key(a), key(b))
                    << "round " << round << ": " << a.cid << " before " << b.cid;
                if (key(a) == key(b)) {
                    ASSERT_LT(a.cid, b.cid) << "equals keep their order";
                }
            }
        }
    }
}

// Shuffled lists sorted with every mode, the card list's second pass answering "a first" both
// ways for pairs in the line-up: every element stays, nothing reads outside the list (the
// sanitizer build checks), and every pair the comparator orders the same way from both sides
// comes out in that order. The card list's second pass never answers "b first", so it keeps the
// rarity order of the first pass: the card list comes out exactly as the rarity sort leaves it.
TEST_F(ArraySortTest, ShuffledListsWithInconsistentComparators) {
    using Cmp = std::function<int32_t(const CardVo&, const CardVo&)>;
    struct Mode {
        int32_t mode;
        Cmp cmp;
    };
    const Mode modes[] = {{ArraySort::CARD_RARITY, ArraySort::sortCardVOByRarity},
                          {ArraySort::SHADOW_LIST, ArraySort::sortShadowList},
                          {ArraySort::CARD_LIST, ArraySort::sortCardVOByRarity}};
    std::mt19937 rng(20261217);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        ArraySort::CardList list;
        for (int i = 0; i < n; ++i)
            list.push_back(card(i, 1 + static_cast<int32_t>(rng() % 6),
                                1 + static_cast<int32_t>(rng() % 4), rng() % 3 == 0,
                                rng() % 4 == 0));
        for (const Mode& m : modes) {
            ArraySort::CardList sorted = list;
            std::shuffle(sorted.begin(), sorted.end(), rng);
            ArraySort::CardList byRarity = sorted;
            ArraySort::sortArray(m.mode, sorted);
            ASSERT_EQ(sorted.size(), list.size());
            if (m.mode == ArraySort::CARD_LIST) {
                ArraySort::sortArray(ArraySort::CARD_RARITY, byRarity);
                ASSERT_EQ(cids(sorted), cids(byRarity));
            }
            std::vector<int32_t> got = cids(sorted), want = cids(list);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got, want);
            for (size_t i = 0; i < sorted.size(); ++i) {
                for (size_t j = i + 1; j < sorted.size(); ++j) {
                    // j must not be one that consistently goes before i.
                    const int32_t ji = m.cmp(*sorted[j], *sorted[i]);
                    const int32_t ij = m.cmp(*sorted[i], *sorted[j]);
                    ASSERT_FALSE(ji < 0 && ij > 0) << "mode " << m.mode << ": " << sorted[j]->cid
                                                   << " before " << sorted[i]->cid;
                }
            }
        }
    }
}

TEST_F(ArraySortTest, EqualElementsKeepTheirOrder) {
    std::vector<std::pair<int, int>> items{{2, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}, {2, 5}};
    game::utils::stableSort(items, [](const auto& a, const auto& b) { return a.first - b.first; });
    EXPECT_EQ(items,
              (std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {1, 3}, {2, 0}, {2, 2}, {2, 5}}));
    // A comparator that always answers "a first" leaves the list as it was.
    std::vector<int> same{5, 3, 9, 1};
    game::utils::stableSort(same, [](int, int) { return -1; });
    EXPECT_EQ(same, (std::vector<int>{5, 3, 9, 1}));
    // One that always answers "b first" reverses it, without leaving the list.
    game::utils::stableSort(same, [](int, int) { return 1; });
    EXPECT_EQ(same, (std::vector<int>{1, 9, 3, 5}));
}

}  // namespace
