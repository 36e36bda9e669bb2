/*
 * Reads back the rows a list control has active and checks them against the list's collection,
 * reporting mismatches as GoogleTest failures. drawnRows takes a snapshot sorted by index, pairing
 * each renderer with its record and the display object that the record holds under a given field.
 * expectRowsFollowData builds on that snapshot and returns the display objects, so a test can go
 * on to inspect them.
 */
#include "game/ListRows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "platform/ownProperty.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/supportClasses/ListDataViewPort.h"
#include "toolkit/data/ListCollection.h"

namespace game_test {
namespace {

// Climbs the parent chain starting at the object itself, so an object counts as inside itself and
// a null object yields false.
bool inside(engine::display::DisplayObject* object, engine::display::DisplayObject* container) {
    for (auto* at = object; at; at = at->parent())
        if (at == container) return true;
    return false;
}

}  // namespace

std::vector<DrawnRow> drawnRows(toolkit::controls::List* list, const std::string& field) {
    std::vector<DrawnRow> rows;
    if (!list || !list->dataViewPortForTesting()) return rows;
    list->validate();
    for (const auto& renderer : list->dataViewPortForTesting()->activeRenderers()) {
        DrawnRow row;
        row.index = renderer->index();
        row.record = renderer->data();
        auto* drawn = dynamic_cast<engine::display::DisplayObject*>(renderer.object());
        auto* object =
            platform::ownProperty(row.record, field).as<engine::display::DisplayObject>();
        // shown stays unset unless the record's object sits under this very renderer and has its
        // own visible flag on; hidden ancestors are not considered.
        if (drawn && object && inside(object, drawn) && object->visible()) row.shown = object;
        rows.push_back(row);
    }
    // Callers rely on index order: front() and back() below are taken as the first and last rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DrawnRow& a, const DrawnRow& b) { return a.index < b.index; });
    return rows;
}

std::vector<engine::display::DisplayObject*> expectRowsFollowData(toolkit::controls::List* list,
                                                                  const std::string& field,
                                                                  const std::string& where) {
    std::vector<engine::display::DisplayObject*> shown;
    if (!list || !list->dataProvider()) {
        ADD_FAILURE() << where << ": no list with a collection";
        return shown;
    }
    const auto rows = drawnRows(list, field);
    auto* data = list->dataProvider();
    const int32_t length = data->length();
    if (length == 0) {
        EXPECT_TRUE(rows.empty()) << where << ": " << rows.size() << " rows of an empty list";
        return shown;
    }
    if (rows.empty()) {
        ADD_FAILURE() << where << ": none of the " << length << " rows is drawn";
        return shown;
    }
    EXPECT_EQ(rows.front().index, 0) << where << ": the first row drawn";
    for (size_t i = 0; i < rows.size(); ++i) {
        const DrawnRow& row = rows[i];
        // Indices must run without gaps or repeats: 0, 1, 3 fails at i = 2, where 2 is expected.
        EXPECT_EQ(row.index, rows.front().index + static_cast<int32_t>(i))
            << where << ": rows drawn out of order or missing";
        if (row.index < 0 || row.index >= length) {
            ADD_FAILURE() << where << ": row " << row.index << " beyond the " << length
                          << " of the collection";
            // Skipped so that getItemAt never receives an index outside the collection.
            continue;
        }
        EXPECT_TRUE(row.record == data->getItemAt(row.index))
            << where << ": row " << row.index << " draws a stale record";
        EXPECT_NE(row.shown, nullptr) << where << ": row " << row.index << " draws nothing";
        // Null entries are kept, so callers must check each pointer.
        shown.push_back(row.shown);
    }
    const DrawnRow& last = rows.back();
    // Stopping before the last record is fine only if the rows fill the list. With height 200, a
    // bottom of 199 passes through the one-unit tolerance and 198 fails; a last row showing
    // nothing counts as bottom 0.
    if (last.index < length - 1) {
        const double bottom = last.shown ? last.shown->getBounds(list).bottom() : 0;
        EXPECT_GE(bottom + 1, list->height())
            << where << ": the rows drawn end at row " << last.index << " of " << length
            << " above the list's bottom";
    }
    return shown;
}

}  // namespace game_test
