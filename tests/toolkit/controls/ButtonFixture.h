#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchList.h"
#include "platform/Function.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/TextRendererDouble.h"
#include "toolkit/core/ControlFixture.h"

namespace toolkit_test {

// A button on the 64 x 64 stage whose labels are drawn by the fixed-metric renderer, with
// helpers to send it touches and to write down what it dispatches.
class ButtonFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        toolkit::core::ToolkitControl::defaultTextRendererFactory = [] {
            return toolkit::core::InterfaceRef<toolkit::core::ITextRenderer>(
                platform::make<TextRendererDouble>());
        };
        button = platform::make<toolkit::controls::Button>();
        for (const char* type : {toolkit::controls::Button::MOUSEDOWN,
                                 engine::events::Event::TRIGGERED, engine::events::Event::CHANGE}) {
            button->addEventListener(type, platform::Function([this, type] {
                                         events.push_back(std::string(type) + ":" +
                                                          button->currentState() + ":" +
                                                          (button->isSelected() ? "on" : "off"));
                                     }));
        }
    }
    void TearDown() override {
        button = nullptr;
        ControlFixture::TearDown();
    }

    // Puts the button on the stage and validates it.
    void show() {
        root()->addChild(button);
        frame();
    }
    TextRendererDouble* label() const {
        return dynamic_cast<TextRendererDouble*>(button->labelTextRendererForTesting());
    }
    static platform::Ref<engine::display::Quad> box(double width, double height) {
        return platform::make<engine::display::Quad>(width, height);
    }

    // One touch event carrying one touch, sent to the button.
    void touch(int32_t id, const char* phase, double x, double y,
               engine::display::DisplayObject* target = nullptr, bool cancelled = false) {
        auto list = platform::make<engine::events::TouchList>();
        auto t = platform::make<engine::events::Touch>(id);
        t->setTarget(target ? target : button.get());
        t->setPhase(phase);
        t->setGlobalX(x);
        t->setGlobalY(y);
        t->setCancelled(cancelled);
        list->push_back(t);
        auto event =
            platform::make<engine::events::TouchEvent>(engine::events::TouchEvent::TOUCH, list);
        button->dispatchEvent(event.get());
    }

    platform::Ref<toolkit::controls::Button> button;
    // "type:state:selection" as each event left the button.
    std::vector<std::string> events;
};

}  // namespace toolkit_test
