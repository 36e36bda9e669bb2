#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "platform/Function.h"
#include "toolkit/core/ToolkitControl.h"
#include "toolkit/layout/LinearLayout.h"

namespace toolkit_test {

// A control that counts its validations and has a fixed size.
class SizedControl : public toolkit::core::ToolkitControl {
public:
    SizedControl(double width, double height) { setSizeInternal(width, height, false); }
    void validate() override {
        ++validations;
        ToolkitControl::validate();
    }
    int validations = 0;
};

// Items of given sizes (quads), the item list a view port hands over, and a count of the
// layout's "change" events.
class LayoutFixture : public testing::Test {
protected:
    void watch(toolkit::layout::LinearLayout& layout) {
        layout.addEventListener(engine::events::Event::CHANGE,
                                platform::Function([this] { ++changes; }));
    }
    engine::display::DisplayObject* add(double width, double height) {
        auto quad = platform::make<engine::display::Quad>(width, height, 0xFFFFFF);
        owned.push_back(quad);
        items.push_back(quad.get());
        return quad.get();
    }
    void addMissing() { items.push_back(nullptr); }
    // The same size n times.
    void addMany(int n, double width, double height) {
        for (int i = 0; i < n; ++i) add(width, height);
    }

    std::vector<platform::Ref<engine::display::DisplayObject>> owned;
    std::vector<engine::display::DisplayObject*> items;
    int changes = 0;
};

}  // namespace toolkit_test
