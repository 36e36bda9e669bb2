#pragma once

#include <cstddef>
#include <vector>

#include "platform/DynamicObject.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace toolkit::controls {
class List;
}
namespace toolkit::controls::renderers {
class DefaultListItemRenderer;
}
namespace toolkit::layout {
class VerticalLayout;
}
namespace toolkit::data {
class ListCollection;
}

namespace game::ui {

// Where a refilled list stands: back at its top (new contents), or where it stood (the same
// rows asked again: the player keeps the place he scrolled to, as far as the new rows reach).
enum class Refill { FromTop, KeepScroll };

// Fills the list with `rows` (a falsy value: a new empty array) through the collection `held`,
// made and handed to the list when there is none. Every row is drawn again, also when `rows` is
// the container the collection already holds with other contents, or holds the same records
// changed in place: the collection is reset (the list drops its selection and, unless told to
// keep its scroll position, scrolls back to its top) and each row's renderer is handed its
// record anew.
void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              platform::Value rows = nullptr, Refill refill = Refill::FromTop);
// The same over a new array of the records.
void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              const std::vector<platform::Value>& rows, Refill refill = Refill::FromTop);

// How a list stacks its rows: the space between two rows, above the first, below the last and to
// their left.
struct RowStack {
    double gap = 0;
    double top = 0;
    double bottom = 0;
    double left = 0;
};
// Lays the list's rows out one under another as `stack` says, the list scrolling up and down
// only. The layout is handed back for what a list sets on it beyond that.
platform::Ref<toolkit::layout::VerticalLayout> stackRows(toolkit::controls::List& list,
                                                         const RowStack& stack);

// A row renderer that shows the record's "content" at (x, y) in the row, on the "u_contenA01"
// plate, the row's content at its top left.
platform::Ref<toolkit::controls::renderers::DefaultListItemRenderer> plateRowRenderer(double x,
                                                                                      double y);

// Grows a list's pool of rows to `count` (a pool never shrinks; rows beyond what a fill shows
// are kept for the next): each new row, made by `make(index)`, goes under `field` into a new
// record of `records`, the list's item that shows it.
template <class Make>
void growRowPool(std::vector<platform::Value>& records, size_t count, const char* field,
                 Make make) {
    while (records.size() < count) {
        auto record = platform::make<platform::DynamicObject>();
        record->set(field, platform::Value(make(records.size())));
        records.emplace_back(record);
    }
}
// The same, the new rows kept in `rows` too, one for each record.
template <class Row, class Make>
void growRowPool(std::vector<platform::Ref<Row>>& rows, std::vector<platform::Value>& records,
                 size_t count, const char* field, Make make) {
    growRowPool(records, count, field, [&](size_t index) {
        platform::Ref<Row> row = make(index);
        rows.push_back(row);
        return row;
    });
}

}  // namespace game::ui
