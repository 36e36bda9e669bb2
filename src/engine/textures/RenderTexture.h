#pragma once

#include <cstdint>

#include "engine/textures/SubTexture.h"
#include "platform/Function.h"

namespace engine::core {
class RenderSupport;
}
namespace engine::display {
class DisplayObject;
class Image;
}  // namespace engine::display

namespace engine::textures {

// A texture that display objects are drawn into on the GPU, then shown like any other. It is a
// sub-texture of the requested size over its active texture, with a render support of its own.
// Persistent (the default): each drawing goes on top of the previous contents, kept with two
// textures that swap at every drawing, the previous contents copied in as the first quad.
class RenderTexture : public SubTexture {
public:
    static constexpr const char* CONTEXT_POT_SUPPORT_KEY = "RenderTexture.supportsNonPotDimensions";
    static constexpr bool PMA = true;

    // A scale not above 0 (or NaN) takes the engine's content scale factor. Without textures of
    // any size the GPU textures are padded to powers of two, while width() and height() stay
    // the requested ones. Needs a current engine (NullReferenceError).
    RenderTexture(int32_t width, int32_t height, bool persistent = true, double scale = -1);
    ~RenderTexture() override;
    PLATFORM_CLASS_NAME("engine.textures::RenderTexture")

    // Releases the render support and both textures, each once.
    void dispose() override;
    // The active texture: an image of this texture samples the latest drawing.
    platform::gpu::textures::TextureBase* base() const override;
    ConcreteTexture* root() const override;

    // Draws one object with its own transformation, or with `matrix` alone when given; nothing
    // for a null object. Inside drawBundled it joins the open drawing. MissingContextError
    // without a context.
    void draw(display::DisplayObject* object, const platform::geom::Matrix* matrix = nullptr,
              double alpha = 1.0, int32_t antiAliasing = 0);
    // One drawing (one swap, clear, copy and flush) for every draw the block makes; the block
    // gets (null, null, 1.0), as many as it declares. Errors of the block pass on after the
    // drawing was finished and the render target and clip rectangle restored.
    void drawBundled(const platform::Function& drawingBlock, int32_t antiAliasing = 0);
    // Draws one object into the open drawing.
    void render(display::DisplayObject* object, const platform::geom::Matrix* matrix = nullptr,
                double alpha = 1.0);
    // Fills the visible contents with the colour 0xRRGGBB at that opacity; a persistent texture
    // keeps the fill under later drawings. MissingContextError without a context.
    void clear(uint32_t rgb = 0, double alpha = 0.0);

    // Whether the context takes render targets of any size; probed once, kept in the engine's
    // context data.
    bool supportsNonPotDimensions() const;
    bool isPersistent() const { return static_cast<bool>(mBufferTexture); }

private:
    template <class Block>
    void renderBundled(Block&& block, int32_t antiAliasing);
    // Draws what was batched, then restores the frame state, the render target and the clip
    // rectangle, also after an error.
    void finishBundle(bool afterError);

    platform::Ref<Texture> mActiveTexture;
    platform::Ref<Texture> mBufferTexture;
    platform::Ref<display::Image> mHelperImage;
    bool mDrawing = false;
    bool mBufferReady = false;
    platform::Ref<core::RenderSupport> mSupport;
};

}  // namespace engine::textures
