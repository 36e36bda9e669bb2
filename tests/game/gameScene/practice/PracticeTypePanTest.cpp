/*
 * Tests the feeding panel on its own, with two callbacks in place of the scene. Setting an
 * attribute record fills the card list and the fragment list; taps on heads lower their counts,
 * add to the choice and move the previewed level, experience and value. Confirming hands the
 * choice to the first callback, while dismissing, or confirming nothing, calls the second. After a
 * feed the panel books the used cards and fragments out of the managers and rebuilds the lists
 * concerned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeFixture.h"

namespace game_test {
namespace {

using game::items::CardHeadItem;

class PracticeTypePanTest : public PracticeFixture {
protected:
    // Makes a fresh panel and opens it on a record. The callbacks only note what they were given,
    // so no request is sent and the choice stays in the panel after a confirm. The pointer
    // returned is owned by pan and the stage.
    Pan* open(const Json& data = record(0, 0), int32_t type = 1) {
        pan = platform::make<Pan>(
            [this](const std::vector<int32_t>& cards, const std::string& shadows, int32_t t) {
                sent.push_back({cards, shadows, t});
            },
            [this] { ++cancels; });
        pan->setY(160);
        root()->addChild(pan.get());
        pan->setTypeData(data, type);
        return pan.get();
    }
    struct Sent {
        std::vector<int32_t> cards;
        std::string shadows;
        int32_t type;
    };
    platform::Ref<Pan> pan;
    std::vector<Sent> sent;
    int cancels = 0;
};

TEST_F(PracticeTypePanTest, ListsHoldTheSpareCardsAndTheFragmentsOnceBothHaveLoaded) {
    auto* p = open();
    EXPECT_TRUE(p->leftPan()->visible());
    EXPECT_TRUE(p->rightPan()->visible());
    // The commonest first; the line-up's card 14 is not offered.
    EXPECT_EQ(templatesOf(p->leftPan()), (std::vector<int32_t>{15, 11, 12}));
    // Template 13 has an unknown rarity letter and comes last, although its experience is that of
    // code 0.
    EXPECT_EQ(templatesOf(p->rightPan()), (std::vector<int32_t>{1012, 1005, 13}));
    EXPECT_EQ(p->leftPan()->rows().size(), 2u) << "two heads a row";
    EXPECT_EQ(headOf(p->rightPan(), 1005)->cardNum(), 3);
    EXPECT_EQ(headOf(p->leftPan(), 12)->cardNum(), 1);
    EXPECT_EQ(p->expTf()->text(), "0/100");
    EXPECT_EQ(p->levelTf()->text(), "0");
    EXPECT_EQ(p->nextItem()->textTf()->text(), "5");
    EXPECT_EQ(p->nameTf()->text(), "Blood");
}

// No head picture at hand: each is loaded.
class PracticeTypePanLoadTest : public PracticeTypePanTest {
protected:
    // The flag is set in the constructor because SetUp reads it when it fills the picture cache;
    // later would have no effect.
    PracticeTypePanLoadTest() { withHeads = false; }
};

TEST_F(PracticeTypePanLoadTest, ListsWaitForEveryPictureCardsFirstThenFragments) {
    auto* p = open();
    EXPECT_FALSE(p->leftPan()->visible());
    EXPECT_EQ(p->rightPan()->loads(), 0) << "the fragments wait for the cards";
    // Rows load one after another: one loader a head, each completed in turn.
    size_t served = 0;
    // Finishing one loader can add the next, so the size is read anew each time and served carries
    // on across rounds. The limit of 20 rounds makes a list that never shows fail the test and not
    // hang it.
    for (int round = 0; round < 20 && !p->rightPan()->visible(); ++round)
        for (; served < loaders.size(); ++served) {
            if (served % 2 == 1)
                loaders[served]->fail();  // a picture that cannot be had counts as placed
            else
                loaders[served]->complete();
        }
    // Three cards and three fragments, one loader each.
    EXPECT_EQ(served, 6u);
    EXPECT_TRUE(p->leftPan()->visible());
    EXPECT_TRUE(p->rightPan()->visible());
    // The second card's picture failed, yet its head is still in the list.
    EXPECT_EQ(p->leftPan()->heads().size(), 3u);
}

TEST_F(PracticeTypePanTest, EmptyListsCompleteAtOnceAndShow) {
    // Leaves only the line-up card and no fragments. It has to come before the panel is opened,
    // which fills the lists, and with no picture to wait for they must show without any loader
    // finishing.
    player(false, false);
    auto* p = open();
    EXPECT_TRUE(p->leftPan()->visible());
    EXPECT_TRUE(p->rightPan()->visible());
    EXPECT_TRUE(p->leftPan()->heads().empty());
    EXPECT_TRUE(p->rightPan()->heads().empty());
}

TEST_F(PracticeTypePanTest, ACardCountsOnceAFragmentAsOftenAsHeldByTheRarityCode) {
    auto* p = open();
    auto* lin = headOf(p->leftPan(), 11);  // "B": code 3
    choose(lin);
    // The card's count is already 0, so this tap adds nothing: the experience is 30, not 60.
    choose(lin);
    EXPECT_EQ(p->currExp(), 30);
    EXPECT_EQ(lin->cardNum(), 0);
    EXPECT_NE(lin->filter(), nullptr) << "grey";
    EXPECT_EQ(p->cardIds(), (std::vector<int32_t>{17}));

    auto* mo = headOf(p->rightPan(), 13);  // an unknown letter: code 0
    // Two are held, so the third tap is ignored: 2 fragments at 1 each bring the 30 to 32.
    for (int i = 0; i < 3; ++i) choose(mo);
    EXPECT_EQ(p->currExp(), 30 + 2 * 1);
    EXPECT_EQ(mo->cardNum(), 0);
    // The text is the inside of a JSON object, without its braces.
    EXPECT_EQ(p->rightPan()->getShadowsStr(), "\"13\":2");
    EXPECT_EQ(p->expTf()->text(), "32/100");
}

TEST_F(PracticeTypePanTest, ThePreviewClimbsEveryLevelTheExperienceCovers) {
    struct Case {
        int level, exp, need;
        int32_t cardId;
        int wantLevel, wantExp, wantTotal, wantVal;
        const char* next;
    };
    // A climb takes the value from the level reached and not from the record's value of 0: level 3
    // at 5 a level gives 15, and the next level shows 20. The last case has a requirement of 0,
    // which any experience would cover, so the climb must not start or it would not end.
    const std::vector<Case> cases{
        {2, 250, 100, 12, 3, 30, 400, 15, "20"},  // 330 covers 300
        {0, 290, 100, 12, 2, 70, 300, 10, "15"},  // 370 covers 100, then 200
        {1, 10, 100, 11, 1, 40, 200, 0, "5"},     // stays: the value is the record's
        {0, 50, 0, 12, 0, 130, 0, 0, "5"},        // no requirement climbs nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        auto* p = open(record(c.level, c.exp, 0, c.need), 1);
        choose(headOf(p->leftPan(), c.cardId));
        EXPECT_EQ(p->currLv(), c.wantLevel);
        EXPECT_EQ(p->currExp(), c.wantExp);
        EXPECT_EQ(p->totalExp(), c.wantTotal);
        EXPECT_EQ(p->currVal(), c.wantVal);
        EXPECT_EQ(p->levelTf()->text(), std::to_string(c.wantLevel));
        EXPECT_EQ(p->nextItem()->textTf()->text(), c.next);
        EXPECT_EQ(p->expTf()->text(),
                  std::to_string(c.wantExp) + "/" + std::to_string(c.wantTotal));
        // The old panel leaves the stage before the next case opens its own.
        pan->removeFromParent(true);
    }
}

TEST_F(PracticeTypePanTest, ConfirmHandsTheChoiceOverAndWithNothingChosenDismisses) {
    auto* p = open(record(0, 0), 3);
    // With nothing chosen, a confirm counts as a dismissal and sends nothing.
    p->onSureClick();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(cancels, 1);

    choose(headOf(p->rightPan(), 1005));
    choose(headOf(p->leftPan(), 12));
    // The taps on 1005 are split by other choices but add up to one entry of 3, while the cards
    // keep the order in which they were tapped, 23 before 17.
    for (int i = 0; i < 2; ++i) choose(headOf(p->rightPan(), 1005));
    choose(headOf(p->rightPan(), 1012));
    choose(headOf(p->leftPan(), 11));
    p->onSureClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cards, (std::vector<int32_t>{23, 17}));
    EXPECT_EQ(sent[0].shadows, "\"1005\":3,\"1012\":1");
    EXPECT_EQ(sent[0].type, 3);
}

TEST_F(PracticeTypePanTest, DismissGivesEveryCountAndColourBackAndReopeningStartsAfresh) {
    auto* p = open(record(1, 20), 1);
    auto* hua = headOf(p->leftPan(), 12);
    auto* wu = headOf(p->rightPan(), 1005);
    choose(hua);
    choose(wu);
    choose(wu);
    p->onDismissClick();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(hua->cardNum(), 1);
    EXPECT_EQ(hua->filter(), nullptr);
    EXPECT_EQ(wu->cardNum(), 3);
    EXPECT_TRUE(p->rightPan()->selItems().empty());
    EXPECT_EQ(p->rightPan()->getShadowsStr(), "");
    // The experience starts from the record's 20 again, without the 80 of the card or the
    // fragments chosen before.
    p->setTypeData(record(1, 20), 1);
    EXPECT_EQ(p->currExp(), 20);
    EXPECT_TRUE(p->cardIds().empty());
}

TEST_F(PracticeTypePanTest, AFeedBooksTheChoiceOutAndRebuildsOnlyTheListsItUsed) {
    auto* p = open();
    choose(headOf(p->leftPan(), 15));  // card 40 wears piece 301 and skill 201
    choose(headOf(p->leftPan(), 12));
    // The load count is noted before the update, as a rebuild of the fragment list would raise it.
    const int32_t fragmentLoads = p->rightPan()->loads();
    p->updateList();
    EXPECT_EQ(templatesOf(p->leftPan()), (std::vector<int32_t>{11}));
    EXPECT_EQ(p->rightPan()->loads(), fragmentLoads) << "an untouched list is not rebuilt";
    auto& cards = game::managers::CardManager::gi();
    EXPECT_EQ(cards.getAUserCardVo(40), nullptr);
    EXPECT_EQ(cards.getAUserCardVo(23), nullptr);
    EXPECT_NE(cards.getAUserCardVo(30), nullptr);
    // A fed card gives back what it wore: the piece and the skill stay with the player and belong
    // to no card.
    EXPECT_EQ(game::managers::EquipmentManager::gi().getEquipVo(301)->belonging, 0);
    EXPECT_EQ((*game::managers::SkillManager::gi().getSkillInfo(201))["belonging"], 0);
    EXPECT_TRUE(game::Global::refreshCards) << "the card office lists its cards anew";

    choose(headOf(p->rightPan(), 1005));
    choose(headOf(p->rightPan(), 1012));
    p->updateList();
    // The only 1012 is used up and its head goes, while 1005 stays with 2 of its 3.
    EXPECT_EQ(templatesOf(p->rightPan()), (std::vector<int32_t>{1005, 13}));
    EXPECT_EQ(headOf(p->rightPan(), 1005)->cardNum(), 2);
}

}  // namespace
}  // namespace game_test
