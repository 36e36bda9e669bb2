/*
 * Gives list tests a small list on the stage with known row sizes, plus helpers that feed it data,
 * touches and time. SetUp() installs a renderer factory and listeners that count what the list
 * creates, adds, removes and clicks; a test then calls show() to supply rows and run the first
 * validation. After that, touch(), step() and tap() act on the list, and rendererAt() and
 * shownLabels() read the result from its view port.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Function.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/TextRendererDouble.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/ControlFixture.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/system/DeviceCapabilities.h"

namespace toolkit_test {

// A 60 x 60 list on the stage whose rows are records {"label": "row N"} shown by default
// renderers with a 60 x 20 skin (the fixed-metric text renderer draws the labels), so three rows
// fill it. One inch is 100 units; time passes on the platform clock and in the engine together.
class ListFixture : public ControlFixture {
protected:
    using List = toolkit::controls::List;
    using Renderer = toolkit::controls::renderers::DefaultListItemRenderer;

    void SetUp() override {
        ControlFixture::SetUp();
        toolkit::system::DeviceCapabilities::dpi = 100;
        // The default factory is static, so it is in place before any renderer has to create a
        // label.
        toolkit::core::ToolkitControl::defaultTextRendererFactory = [] {
            return toolkit::core::InterfaceRef<toolkit::core::ITextRenderer>(
                platform::make<TextRendererDouble>());
        };
        list = platform::make<List>();
        list->setSize(60, 60);
        list->setItemRendererFactory([this] {
            auto renderer = platform::make<Renderer>();
            // rowSize is read when a renderer is made, so a test that wants other row heights has
            // to change it before show().
            renderer->setDefaultSkin(platform::make<engine::display::Quad>(60, rowSize).get());
            ++made;
            return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
                renderer);
        });
        list->onClickItemFunction =
            platform::Function([this](int32_t index) { clicks.push_back(index); });
        list->addEventListener(toolkit::events::ToolkitEventType::RENDERER_ADD,
                               platform::Function([this] { ++added; }));
        list->addEventListener(toolkit::events::ToolkitEventType::RENDERER_REMOVE,
                               platform::Function([this] { ++removed; }));
    }
    void TearDown() override {
        list = nullptr;
        // The fixture drops its references to the list and the data before the base class takes
        // down the stage.
        data = nullptr;
        // The dpi is static and would otherwise carry over into later tests.
        toolkit::system::DeviceCapabilities::resetForTesting();
        ControlFixture::TearDown();
    }

    // Rows "row 0" ... as records.
    static platform::Value rows(int count, int first = 0) {
        std::vector<platform::Value> items;
        for (int i = first; i < first + count; ++i) {
            items.emplace_back(platform::make<platform::DynamicObject>(
                std::initializer_list<std::pair<std::string, platform::Value>>{
                    {"label", "row " + std::to_string(i)}}));
        }
        return platform::arrayValue(std::move(items));
    }
    void show(int count) {
        data = platform::make<toolkit::data::ListCollection>(rows(count));
        // The provider is set before the list joins the stage, so the first validation already has
        // its rows.
        list->setDataProvider(data.get());
        root()->addChild(list);
        frame();
    }
    toolkit::controls::supportClasses::ListDataViewPort& viewPort() const {
        return *list->dataViewPortForTesting();
    }
    // The renderer showing the row, or null.
    Renderer* rendererAt(int32_t index) const {
        // The search compares each renderer's own index, so it does not depend on the order of the
        // active renderers.
        for (const auto& renderer : viewPort().activeRenderers()) {
            if (renderer->index() == index) return dynamic_cast<Renderer*>(renderer.get());
        }
        return nullptr;
    }
    // The labels come in the order of the view port's active renderers, which is not sorted by row
    // here.
    std::vector<std::string> shownLabels() const {
        std::vector<std::string> labels;
        for (const auto& renderer : viewPort().activeRenderers()) {
            labels.push_back(dynamic_cast<Renderer*>(renderer.get())->label());
        }
        return labels;
    }

    // One touch of id 1 at a stage point, dispatched on `target` (it bubbles up to the list).
    void touch(engine::display::DisplayObject* target, const char* phase, double x, double y) {
        auto touches = platform::make<engine::events::TouchList>();
        // Each call builds a new Touch, so the phases of one gesture are linked by the id 1 alone.
        auto t = platform::make<engine::events::Touch>(1);
        t->setTarget(target);
        t->setPhase(phase);
        t->setGlobalX(x);
        t->setGlobalY(y);
        touches->push_back(t);
        auto event =
            platform::make<engine::events::TouchEvent>(engine::events::TouchEvent::TOUCH, touches);
        target->dispatchEvent(event.get());
    }
    void step(double ms) {
        loop().advance(ms);
        // The engine counts in seconds and the platform clock in milliseconds: step(16) advances
        // them by 0.016 and 16.
        engineObject->advanceTime(ms / 1000);
    }
    // A tap on the row's skin at a stage point inside it.
    void tap(int32_t index, double x, double y) {
        Renderer* renderer = rendererAt(index);
        // A failed ASSERT_NE leaves only this helper; the test that called tap() carries on after
        // it.
        ASSERT_NE(renderer, nullptr);
        engine::display::DisplayObject* skin = renderer->currentSkinForTesting();
        touch(skin, "began", x, y);
        // Time passes between the two phases, so the press and the release do not fall on the same
        // instant.
        step(16);
        touch(skin, "ended", x, y);
        frame();
    }

    platform::Ref<List> list;
    platform::Ref<toolkit::data::ListCollection> data;
    double rowSize = 20;
    int made = 0;
    int added = 0;
    int removed = 0;
    // Row indexes in the order in which they were clicked.
    std::vector<int32_t> clicks;
};

}  // namespace toolkit_test
