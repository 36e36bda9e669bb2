/*
 * Checks the one CardList that the office scenes show in turn: when its content is rebuilt or
 * kept, when it becomes visible, how rows are marked, and which scene hears of taps and buttons.
 * ListedOffice serves as a second scene that writes the callbacks it gets into notes, in order.
 * After a build the list stays hidden until each row's icon has reported through loadOverFun(),
 * whether its picture loaded or failed. Tests therefore call that method, use iconsReport() or
 * work the loaders before they expect to see the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ListRows.h"
#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"

namespace game_test {
namespace {

using game::gameScene::cardOffice::PropsOfficeScene;
using Strings = std::vector<std::string>;

// An office screen of its own: it lists the player's cards and writes down what reaches it.
class ListedOffice : public PropsOfficeScene {
public:
    void initialize() override {
        PropsOfficeScene::initialize();
        // The data is gathered before initListData(), which needs it to build the rows.
        _itemData.clear();
        for (auto& card : game::managers::CardManager::gi().returnAllUserCards(false))
            _itemData.emplace_back(card);
        initListData(CardListTestKind, 1, false, 1);
        dispatchEventWith(SCENEREADY);
    }
    void onListItemClick(int32_t index) override {
        notes.push_back("tap " + std::to_string(index));
    }
    void clickButtonFun(const platform::Value&, int32_t index) override {
        notes.push_back("right " + std::to_string(index));
    }
    void clickLeftButtonFun(const platform::Value&, int32_t index) override {
        notes.push_back("left " + std::to_string(index));
    }
    // The star records the row's mark at the moment of the call, which shows whether the hook runs
    // before or after the mark changes.
    void selected(int32_t index) override {
        notes.push_back("selected " + std::to_string(index) + (rowOf(index)->select() ? "*" : ""));
    }
    void unselected(int32_t index) override {
        notes.push_back("unselected " + std::to_string(index) +
                        (rowOf(index)->select() ? "*" : ""));
    }
    using PropsOfficeScene::rowOf;
    static constexpr int32_t CardListTestKind = -1;
    Strings notes;
};

class CardListTest : public CardOfficeFixture {
protected:
    void SetUp() override {
        CardOfficeFixture::SetUp();
        officePlayer({11, 12}, 1, 1);
        // ListedOffice is registered under this slot name, so gotoEquipOfficeScene() opens it.
        Controller::registerFactory("equipOffice", [](const platform::Function&) {
            return platform::Ref<engine::display::DisplayObject>(platform::make<ListedOffice>());
        });
    }
    ListedOffice* listed() {
        controller()->gotoEquipOfficeScene();
        loop().runFrames(1);
        return dynamic_cast<ListedOffice*>(controller()->scene("equipOffice"));
    }
    static std::vector<bool> marks() {
        std::vector<bool> result;
        // rowAt() gives null past the last row, which ends the loop, so the result has one entry
        // for each row.
        for (int i = 0; auto* row = CardList::gi()->rowAt(i); ++i) result.push_back(row->select());
        return result;
    }
};

TEST_F(CardListTest, ANewContentIsShownOnceEveryIconReportedAndTheSameKindIsKept) {
    auto* scene = office("CHANGE_LIST");
    auto* list = CardList::gi();
    EXPECT_EQ(list->type(), CardList::CARDD);
    EXPECT_EQ(list->itemLen(), 6);
    EXPECT_FALSE(list->cardList()->visible());
    // Six rows need six reports: after five the list is still hidden, and the sixth shows it.
    for (int i = 0; i < 5; ++i) list->loadOverFun();
    EXPECT_FALSE(list->cardList()->visible());
    list->loadOverFun();
    EXPECT_TRUE(list->cardList()->visible());
    // Reports beyond the count change nothing.
    list->loadOverFun();
    EXPECT_EQ(list->itemIdx(), 6);
    // The scene reads the very array of the list.
    EXPECT_EQ(scene->listData().get(), list->listData().get());
    EXPECT_EQ(list->cardList()->dataProvider()->length(), 6);

    // The same kind, not forced: rows, marks and records stay; the buttons reach the new scene.
    scene->onListItemClick(2);
    // This scene gathers all eight cards, but the list is not rebuilt: it stays at six rows with
    // row 2 marked, and the scene ends up holding the list's data instead of its own.
    auto* other = listed();
    EXPECT_EQ(list->itemLen(), 6);
    EXPECT_TRUE(list->cardList()->visible());
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(other->listData().get(), list->listData().get());
    list->clickIStrenFun(platform::Value(), 4);
    list->clickLeftFun(platform::Value(), 5);
    EXPECT_EQ(other->notes, (Strings{"right 4", "left 5"}));
    // The row taps still reach the scene that built the content.
    list->onListItemClick(1);
    EXPECT_EQ(other->notes.size(), 2u);
    // The tap moved the mark from row 2 to row 1, while the new scene's notes did not grow.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(CardListTest, AForcedOrEmptyRebuildWaitsForItsIcons) {
    office("DEFAULT_LIST");
    iconsReport();
    auto* list = CardList::gi();
    ASSERT_TRUE(list->cardList()->visible());
    // The list is moved off its default place so that the rebuild can be seen to put it back.
    list->setListPosition(190);
    EXPECT_EQ(list->cardList()->y(), 190);
    // Empty content, forced. There is no icon to wait for, and a stray report must not bring the
    // empty list onto the screen.
    list->initListData({}, CardList::CARDD, 1, true, nullptr, CardList::CARD);
    EXPECT_EQ(list->cardList()->y(), CardList::DEFAULT_TOP);
    EXPECT_FALSE(list->cardList()->visible());
    list->loadOverFun();
    EXPECT_FALSE(list->cardList()->visible());
    // The pool keeps its entries and serves the next content.
    EXPECT_EQ(list->poolSize(), 8u);
    std::vector<platform::Value> two;
    for (auto& card : game::managers::CardManager::gi().returnAllUserCards(false))
        if (two.size() < 2) two.emplace_back(card);
    list->initListData(two, CardList::CARDD, 1, true, nullptr, CardList::CARD);
    // Two rows are served from the eight pooled entries, so the pool does not grow.
    EXPECT_EQ(list->poolSize(), 8u);
    EXPECT_EQ(rows(), (Strings{"110", "120"}));
    iconsReport();
    EXPECT_TRUE(list->cardList()->visible());
    // A card in the line-up shows its badge.
    EXPECT_NE(list->iconAt(0)->allpImg(), nullptr);
    // Having a badge object is not enough; it must also have a parent to be drawn.
    EXPECT_NE(list->iconAt(0)->allpImg()->parent(), nullptr);
}

TEST_F(CardListTest, PicturesThatLoadOrFailAllCountAsReports) {
    office("DEFAULT_LIST");
    auto* list = CardList::gi();
    ASSERT_EQ(list->itemLen(), 8);
    int n = 0;
    // Loaders with work pending succeed and fail in turn. A failed picture has to count as a
    // report, or one bad image would keep the whole list hidden.
    for (auto& loader : loaders) {
        if (loader->pending.empty()) continue;
        (n++ % 2 == 0) ? loader->complete() : loader->fail();
    }
    // Eight rows need at least eight loaders at work, otherwise the full count could not come from
    // the pictures.
    EXPECT_GE(n, 8);
    EXPECT_EQ(list->itemIdx(), 8);
    EXPECT_TRUE(list->cardList()->visible());
}

TEST_F(CardListTest, SingleAndMultipleChoice) {
    auto* scene = listed();
    // Single choice toggles its row and clears the others: the second call on row 1 unmarks it,
    // and choosing row 3 later unmarks row 1.
    scene->singleSelected(1);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false, false, false, false, false}));
    scene->singleSelected(1);
    EXPECT_FALSE(scene->rowOf(1)->select());
    scene->singleSelected(1);
    EXPECT_TRUE(scene->rowOf(1)->select());
    scene->singleSelected(3);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, true, false, false, false, false}));
    EXPECT_EQ(scene->tempItem(), scene->rowOf(3));

    // The hooks hear of a toggle before the mark changes.
    scene->muchSelected(5);
    scene->muchSelected(6);
    scene->muchSelected(5);
    // singleSelected() left no notes, so these hooks belong to multiple choice. The star on the
    // last note means that row 5 was still marked when unselected() ran.
    EXPECT_EQ(scene->notes, (Strings{"selected 5", "selected 6", "unselected 5*"}));
    // Row 3 keeps its mark from the single choice, as muchSelected() changes the given row alone.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, true, false, false, true, false}));
}

TEST_F(CardListTest, ReversalKeepsTheRowsIndicesAndScrollsToTheTop) {
    auto* scene = listed();
    auto* list = CardList::gi();
    iconsReport();
    // A list shorter than its rows, so that it can scroll.
    list->cardList()->setHeight(100);
    list->cardList()->validate();
    const Strings before = rows();
    list->reverseData(true);
    Strings after = before;
    std::reverse(after.begin(), after.end());
    EXPECT_EQ(rows(), after);
    EXPECT_EQ(scene->listData()->elements.size(), 8u);
    list->cardList()->validate();
    loop().runFrames(2);
    // The top after a reversal is position 1, not 0. It is set to 0 below before the drawn rows
    // are compared from the first index on.
    EXPECT_EQ(list->cardList()->verticalScrollPosition(), 1);
    // What the rows draw is the reversed data.
    list->cardList()->setVerticalScrollPosition(0);
    const auto drawn = expectRowsFollowData(list->cardList(), "content", "the reversed list");
    ASSERT_FALSE(drawn.empty());
    // With a height of 100 fewer than eight rows may be drawn, so the loop covers those that are.
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], list->rowAt(static_cast<int32_t>(i))) << "row " << i;
    // The first row shown was built last: its buttons still report its old index.
    EXPECT_EQ(list->rowAt(0)->index, 7);
    // A button passes the index its row was built with, 7, while a tap passes the row's present
    // position, 0. Code that looks up data after a reversal must not mix the two.
    list->clickIStrenFun(platform::Value(), list->rowAt(0)->index);
    list->onListItemClick(0);
    EXPECT_EQ(scene->notes, (Strings{"right 7", "tap 0"}));
}

TEST_F(CardListTest, OneListOnTheScreenAfterTwoOfficeScenes) {
    auto* first = office("DEFAULT_LIST");
    EXPECT_EQ(CardList::gi()->parent(), first->content());
    auto* second = listed();
    EXPECT_EQ(CardList::gi()->parent(), second->content());
    // -1 means not a child: a display object has one parent, so adding the list to the second
    // scene took it from the first.
    EXPECT_EQ(first->content()->getChildIndex(CardList::gi()), -1);
    int lists = 0;
    // The count runs over the whole scene layer, so a scene that is still attached there is
    // included.
    for (int i = 0; i < game::Global::sceneLayer->numChildren(); ++i)
        if (auto* s = dynamic_cast<PropsOfficeScene*>(game::Global::sceneLayer->getChildAt(i)))
            lists += s->content()->getChildIndex(CardList::gi()) >= 0 ? 1 : 0;
    EXPECT_EQ(lists, 1);
}

}  // namespace
}  // namespace game_test
