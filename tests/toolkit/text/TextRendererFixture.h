#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/core/ToolkitControl.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace toolkit_test {

// A font of native size 10 and line height 12 (baseline 10): letters 8 x 10 that advance 10, a
// space that advances 5, a dot 2 x 2 that advances 4 and a few Chinese characters and
// punctuation 8 x 10 that advance 10, plus the given kerning elements.
inline std::string rendererFontXml(const std::string& kernings = "") {
    std::string xml =
        "<font><info face=\"Test\" size=\"10\"/><common lineHeight=\"12\" base=\"10\"/><chars>";
    int index = 0;
    auto addChar = [&](int id, int width, int height, int advance) {
        xml += "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(index % 16 * 10) +
               "\" y=\"" + std::to_string(index / 16 * 12) + "\" width=\"" + std::to_string(width) +
               "\" height=\"" + std::to_string(height) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + std::to_string(advance) + "\"/>";
        ++index;
    };
    for (int c = 'a'; c <= 'z'; ++c) addChar(c, 8, 10, 10);
    for (int c = 'A'; c <= 'Z'; ++c) addChar(c, 8, 10, 10);
    addChar(' ', 0, 0, 5);
    addChar('\t', 0, 0, 5);
    addChar('.', 2, 2, 4);
    // "一二三四五六", ",", "，", "。", "（", "）".
    for (int c : {0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, int{','}, 0xFF0C, 0x3002, 0xFF08,
                  0xFF09}) {
        addChar(c, 8, 10, 10);
    }
    return xml + "</chars><kernings>" + kernings + "</kernings></font>";
}

// A running engine (not started) whose root is on the stage, a fresh validation queue and glyph
// pool (the control's reset), and the test font registered as "TestFont".
class TextRendererFixture : public engine_test::RunningEngineFixture {
protected:
    using Renderer = toolkit::controls::text::BitmapFontTextRenderer;
    using Format = toolkit::text::BitmapFontTextFormat;

    void SetUp() override {
        RunningEngineFixture::SetUp();
        toolkit::core::ToolkitControl::resetForTesting();
        createEngine(stageWidth, stageHeight);
        ASSERT_NE(root(), nullptr);
        font = makeFont(rendererFontXml("<kerning first=\"65\" second=\"86\" amount=\"-2\"/>"));
        engine::text::TextField::registerBitmapFont(font.get(), "TestFont");
    }
    void TearDown() override {
        if (engineObject && root()) root()->removeChildren(0, -1, true);
        engine::text::TextField::unregisterBitmapFont("TestFont", false);
        font = nullptr;
        toolkit::core::ToolkitControl::resetForTesting();
        RunningEngineFixture::TearDown();
    }

    static platform::Ref<engine::text::BitmapFont> makeFont(const std::string& xml) {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str()));
        auto texture = engine::textures::Texture::empty(256, 256, true, false, false, 1);
        return platform::make<engine::text::BitmapFont>(texture.get(), &document);
    }

    // A renderer on the stage with a format of the test font.
    platform::Ref<Renderer> label(const std::string& text, const std::string& align = "left",
                                  double size = std::numeric_limits<double>::quiet_NaN()) {
        auto renderer = platform::make<Renderer>();
        renderer->setTextFormat(platform::make<Format>("TestFont", size, 0xFFFFFF, align).get());
        renderer->setText(text);
        root()->addChild(renderer.get());
        return renderer;
    }

    // One frame of the engine's time: the juggler runs the validation pass.
    void frame() { engineObject->advanceTime(1.0 / 60); }

    struct Glyph {
        double x, y;
    };
    // The glyph quads of a renderer in batch mode, in its own space (before snapping).
    static std::vector<Glyph> glyphs(Renderer& renderer) {
        std::vector<Glyph> out;
        for (int i = 0; i < renderer.numChildren(); ++i) {
            auto* batch = dynamic_cast<engine::display::QuadBatch*>(renderer.getChildAt(i));
            if (!batch) continue;
            for (int q = 0; q < batch->numQuads(); ++q) {
                const auto bounds = batch->getQuadBounds(q);
                out.push_back({bounds.x, bounds.y});
            }
        }
        return out;
    }

    int stageWidth = 256;
    int stageHeight = 128;
    platform::Ref<engine::text::BitmapFont> font;
};

}  // namespace toolkit_test
