#include "game/ui/fillList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "game/ListRows.h"
#include "game/WidgetFixture.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace game_test {
namespace {

using platform::DynamicObject;
using platform::Value;

// A list of pooled rows as the game's lists hold them: records whose "content" is the row's
// display object, shown as the renderer's accessory; four 50-high rows fill it.
class FillListTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        list = platform::make<toolkit::controls::List>();
        list->setItemRendererFactory([] {
            auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
            renderer->setAccessoryField("content");
            return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
                renderer.get());
        });
        list->setSize(300, 200);
        root()->addChild(list.get());
    }
    void TearDown() override {
        list = nullptr;
        held = nullptr;
        WidgetFixture::TearDown();
    }

    static Value row() {
        auto record = platform::make<DynamicObject>();
        record->set("content", Value(platform::make<engine::display::Quad>(280, 50)));
        return Value(record);
    }
    void fill(const platform::Ref<platform::Array>& rows) {
        game::ui::fillList(*list, held, Value(rows));
        loop().runFrames(1);
    }

    platform::Ref<toolkit::controls::List> list;
    platform::Ref<toolkit::data::ListCollection> held;
};

// Refilled with the container it already holds, changed in place, the list draws the new
// contents: rows added, taken away, reordered, and a record whose row object was replaced.
TEST_F(FillListTest, TheSameContainerChangedInPlaceIsDrawnAnew) {
    auto rows = platform::make<platform::Array>(std::vector<Value>{row(), row()});
    fill(rows);
    expectRowsFollowData(list.get(), "content", "first fill");
    toolkit::data::ListCollection* first = held.get();

    const struct {
        const char* change;
        void (*apply)(platform::Array&);
    } cases[] = {
        {"a row added", [](platform::Array& a) { a.elements.push_back(row()); }},
        {"reordered",
         [](platform::Array& a) { std::reverse(a.elements.begin(), a.elements.end()); }},
        {"a row object replaced",
         [](platform::Array& a) {
             a.elements[1].as<DynamicObject>()->set(
                 "content", Value(platform::make<engine::display::Quad>(280, 50)));
         }},
        {"rows taken away", [](platform::Array& a) { a.elements.resize(1); }},
        {"emptied", [](platform::Array& a) { a.elements.clear(); }},
        {"refilled past the list's height",
         [](platform::Array& a) {
             for (int i = 0; i < 6; ++i) a.elements.push_back(row());
         }},
    };
    for (const auto& c : cases) {
        c.apply(*rows);
        fill(rows);
        EXPECT_EQ(held.get(), first) << c.change;
        EXPECT_EQ(list->dataProvider(), first) << c.change;
        EXPECT_EQ(held->length(), static_cast<int32_t>(rows->elements.size())) << c.change;
        expectRowsFollowData(list.get(), "content", c.change);
    }
}

// A filled list scrolled down goes back to its top on a refill, as on a new collection, unless
// the refill keeps its place: then it stands where it stood, as far as the new rows reach.
TEST_F(FillListTest, ARefillScrollsBackToTheTopOrKeepsItsPlace) {
    using game::ui::Refill;
    const struct {
        Refill refill;
        int rowsAfter;
        double expected;
    } cases[] = {
        {Refill::FromTop, 10, 0},
        {Refill::KeepScroll, 10, 150},
        // Six 50-high rows in a 200-high list reach 100 down at most.
        {Refill::KeepScroll, 6, 100},
        {Refill::KeepScroll, 2, 0},
    };
    for (const auto& c : cases) {
        std::vector<Value> records;
        for (int i = 0; i < 10; ++i) records.push_back(row());
        game::ui::fillList(*list, held, records);
        loop().runFrames(1);
        list->validate();
        list->setVerticalScrollPosition(150);
        loop().runFrames(1);
        records.resize(size_t(c.rowsAfter));
        game::ui::fillList(*list, held, records, c.refill);
        loop().runFrames(1);
        EXPECT_EQ(list->verticalScrollPosition(), c.expected) << c.rowsAfter;
        if (c.expected == 0) {
            expectRowsFollowData(list.get(), "content", "refilled");
        } else {
            // The rows drawn are those where the list stands, each the collection's own.
            const auto rows = drawnRows(list.get(), "content");
            ASSERT_FALSE(rows.empty());
            EXPECT_GT(rows.front().index, 0) << c.rowsAfter;
            EXPECT_LE(rows.front().index, int32_t(c.expected / 50)) << c.rowsAfter;
            for (const auto& drawn : rows)
                EXPECT_EQ(drawn.record, held->getItemAt(drawn.index)) << drawn.index;
        }
    }
}

}  // namespace
}  // namespace game_test
