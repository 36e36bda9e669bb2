/*
 * Puts a real scroller over a stand-alone view port double, so that scrolling can be tested
 * without a list or other content. The scroller passes its view sizes and scroll position to the
 * double, which stores them, and the double answers with a content size chosen by the test. That
 * size reaches the scroller when the double is next validated. SetUp joins the two, and show puts
 * them on the stage.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Function.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/controls/supportClasses/IViewPort.h"
#include "toolkit/core/ControlFixture.h"

namespace toolkit_test {

// A view port whose content has a set size; it writes down what the scroller told it.
class ViewPortDouble : public toolkit::core::ToolkitControl,
                       public virtual toolkit::controls::supportClasses::IViewPort {
public:
    // Writing these two fields directly does not invalidate the port; setContentSize does both.
    double contentWidth = 0;
    double contentHeight = 0;
    double horizontalStep = 1;
    double verticalStep = 1;

    // The new size takes effect when draw runs at the next validation, so a test lets a frame pass
    // before it relies on the new scroll range.
    void setContentSize(double width, double height) {
        contentWidth = width;
        contentHeight = height;
        invalidate(INVALIDATION_FLAG_SIZE);
    }

    double visibleWidth() const override { return mVisibleWidth; }
    // The setters for the visible sizes, their limits and the scroll positions store the value and
    // invalidate nothing, so being told something never makes the double draw.
    void setVisibleWidth(double value) override { mVisibleWidth = value; }
    double minVisibleWidth() const override { return mMinVisibleWidth; }
    void setMinVisibleWidth(double value) override { mMinVisibleWidth = value; }
    double maxVisibleWidth() const override { return mMaxVisibleWidth; }
    void setMaxVisibleWidth(double value) override { mMaxVisibleWidth = value; }
    double visibleHeight() const override { return mVisibleHeight; }
    void setVisibleHeight(double value) override { mVisibleHeight = value; }
    double minVisibleHeight() const override { return mMinVisibleHeight; }
    void setMinVisibleHeight(double value) override { mMinVisibleHeight = value; }
    double maxVisibleHeight() const override { return mMaxVisibleHeight; }
    void setMaxVisibleHeight(double value) override { mMaxVisibleHeight = value; }
    double horizontalScrollPosition() const override { return mHorizontal; }
    void setHorizontalScrollPosition(double value) override { mHorizontal = value; }
    double verticalScrollPosition() const override { return mVertical; }
    void setVerticalScrollPosition(double value) override { mVertical = value; }
    double horizontalScrollStep() const override { return horizontalStep; }
    double verticalScrollStep() const override { return verticalStep; }
    // Sprite and IViewPort both declare a clip rectangle. These overrides pass the interface's
    // calls on to the one the sprite draws with, so there is a single value.
    const platform::geom::Rectangle* clipRect() const override { return Sprite::clipRect(); }
    void setClipRect(const platform::geom::Rectangle* value) override {
        Sprite::setClipRect(value);
    }

protected:
    // Reports the set size whatever visible size was given, so the content may be larger than the
    // view: 300 in a view of 100 leaves 200 to scroll.
    void draw() override { setSizeInternal(contentWidth, contentHeight, false); }

private:
    double mVisibleWidth = 0;
    double mMinVisibleWidth = 0;
    double mMaxVisibleWidth = 0;
    double mVisibleHeight = 0;
    double mMinVisibleHeight = 0;
    double mMaxVisibleHeight = 0;
    double mHorizontal = 0;
    double mVertical = 0;
};

// A 100 x 100 scroller on the stage over a view port double, writing down its "scroll" events.
class ScrollerFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        scroller = platform::make<toolkit::controls::Scroller>();
        viewPort = platform::make<ViewPortDouble>();
        viewPort->setContentSize(100, 300);
        // The interface reference is made from the same object the fixture keeps, so the tests
        // read what this scroller has told it.
        scroller->setViewPort(
            toolkit::core::InterfaceRef<toolkit::controls::supportClasses::IViewPort>(viewPort));
        scroller->setSize(100, 100);
        // The count belongs to this scroller. A derived fixture that replaces it has to listen
        // again.
        scroller->addEventListener(engine::events::Event::SCROLL,
                                   platform::Function([this] { ++scrollEvents; }));
    }
    // The controls are let go before the base takes down what they were running on.
    void TearDown() override {
        scroller = nullptr;
        viewPort = nullptr;
        ControlFixture::TearDown();
    }
    // Not part of SetUp, so a test can set properties before the first validation.
    void show() {
        root()->addChild(scroller);
        frame();
    }

    platform::Ref<toolkit::controls::Scroller> scroller;
    platform::Ref<ViewPortDouble> viewPort;
    int scrollEvents = 0;
};

}  // namespace toolkit_test
