#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/PropertyTable.h"
#include "toolkit/core/ITextRenderer.h"
#include "toolkit/core/ToolkitControl.h"

namespace toolkit_test {

// A text renderer with fixed metrics: every character is 10 wide, a line 20 high, and text
// wraps into as many lines as its width limit needs. It sizes itself to its text when it draws
// and has one style property, "textColor", for label styles.
class TextRendererDouble : public toolkit::core::ToolkitControl,
                           public virtual toolkit::core::ITextRenderer {
public:
    static constexpr double kCharWidth = 10;
    static constexpr double kLineHeight = 20;

    PLATFORM_CLASS_NAME("toolkit_test::TextRendererDouble")

    const platform::PropertyTable* properties() const override {
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t(&ToolkitControl::propertyTable());
            using C = TextRendererDouble;
            t.add<C>("textColor", &C::textColor, &C::setTextColor);
            return t;
        }();
        return &table;
    }

    const std::string& text() const override { return mText; }
    void setText(std::string value) override {
        if (mText == value) return;
        mText = std::move(value);
        invalidate(INVALIDATION_FLAG_DATA);
    }
    double baseline() const override { return baselineValue; }
    platform::geom::Point measureText(platform::geom::Point* result = nullptr) override {
        ++measureCount;
        const double full = static_cast<double>(mText.size()) * kCharWidth;
        const double limit = maxWidth() > 0 ? maxWidth() : full;
        platform::geom::Point size;
        if (full > 0) {
            const double lines = std::max(1.0, std::ceil(full / limit));
            size.x = std::min(full, limit);
            size.y = lines * kLineHeight;
        }
        if (result) *result = size;
        return size;
    }

    uint32_t textColor() const { return mTextColor; }
    void setTextColor(uint32_t value) { mTextColor = value; }

    double baselineValue = 15;
    int measureCount = 0;

protected:
    void draw() override {
        const platform::geom::Point size = measureText();
        setSizeInternal(size.x, size.y, false);
    }

private:
    std::string mText;
    uint32_t mTextColor = 0;
};

}  // namespace toolkit_test
